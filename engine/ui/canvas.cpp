/*
 * Works out where a canvas stands in its UI tree, which surface it covers and at what scale, and
 * draws it through a CanvasDrawList. Render mode, camera and plane distance are taken from the
 * root, which is found by walking up the transforms at each call, so reparenting needs no update
 * here. DrawTree builds a new list each time, while Draw keeps one for the length of a render.
 * Enabling and disabling add the canvas to the UiSystem and remove it.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas_draw_list.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

Camera* Canvas::WorldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = Handle<Camera>(camera); }

float Canvas::ScaleFactor() const {
  if (Canvas* parent = ParentCanvas()) return parent->ScaleFactor();
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
    // The floor keeps CanvasSize from dividing by zero. With the constant as first argument,
    // std::max also returns it when the scaler yields NaN.
    return std::max(1e-4f, scaler->ScaleFor(PixelSize()));
  }
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float scale) {
  // NaN, infinity, zero and negative values all become 1e-4.
  float s = std::isfinite(scale) && scale > 1e-4f ? scale : 1e-4f;
  if (s == scaleFactor_) return;
  scaleFactor_ = s;
  if (auto* ui = GetWorld().FindService<UiSystem>()) ui->MarkChanged();
}

Canvas* Canvas::ParentCanvas() const {
  // Starts at the parent transform, so a canvas never finds itself. Whether the canvas found is
  // enabled is not checked.
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* canvas = t->GetGameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

bool Canvas::DrawnByCamera() const {
  const Canvas* root = RootCanvas();
  return root->renderMode_ == RenderMode::ScreenSpaceCamera && root->worldCamera_.IsAlive();
}

Vector2 Canvas::PixelSize() const {
  const Canvas* root = RootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceCamera) {
    // With no live camera this falls through to the screen size, in step with DrawnByCamera, which
    // is then false.
    if (Camera* camera = root->worldCamera_.Get()) {
      return {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    }
  }
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 Canvas::CanvasSize() const {
  Vector2 px = PixelSize();
  float s = ScaleFactor();
  // A surface of 1920 by 1080 pixels at scale 2 is 960 by 540 canvas units.
  return {px.x / s, px.y / s};
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const UiElementState&)>& visit) const {
  CanvasDrawList::Walk(*this, [&](GameObject& go, const UiElementState& state, const Rect&) {
    for (Graphic* g : go.GetComponents<Graphic>()) {
      if (!g->IsActiveAndEnabled()) continue;
      // The state's alpha is not tested here; that is left to the visitor.
      visit(*g, state);
    }
  });
}

void Canvas::DrawTree(Framebuffer& target, PixelClip clip) const {
  CanvasDrawList list;
  list.Build(*this, target.Width(), target.Height());
  list.Draw(target, clip);
}

bool Canvas::VisibleTo(const Camera& camera) const {
  // A nested canvas without its own sorting is drawn in its parent's tree, so showing it here as
  // well would draw it twice.
  if (!DrawnOnItsOwn() || !DrawnByCamera()) return false;
  return RootCanvas()->worldCamera_.Get() == &camera;
}

Bounds Canvas::GetBounds() const {
  // A camera canvas stands at its plane distance in front of its camera, across the whole view.
  Camera* camera = RootCanvas()->worldCamera_.Get();
  if (!camera) return Bounds(GetTransform().Position(), Vector3::Zero());
  const Transform& t = camera->GetTransform();
  Vector3 centre = t.TransformPoint({0, 0, RootCanvas()->planeDistance_});
  // The orthographic size is half the view's height: size 5 with aspect 2 gives bounds 20 wide and
  // 10 high.
  float h = camera->OrthographicSize() * 2.0f;
  return Bounds(centre, {h * camera->Aspect(), h, 0.0f});
}

void Canvas::Draw(const RenderContext& context) {
  // Called once per band of the world pass: the quads are made at the first band of a render and
  // reused for the others.
  UiSystem& ui = UiSystem::Of(GetWorld());
  // The serial marks a new render; the size is compared too because the quads are built for one
  // width and height.
  if (!drawList_ || drawListRender_ != ui.RenderSerial() || drawListWidth_ != context.view.width ||
      drawListHeight_ != context.view.height) {
    if (!drawList_) drawList_ = std::make_unique<CanvasDrawList>();
    drawList_->Build(*this, context.view.width, context.view.height);
    drawListRender_ = ui.RenderSerial();
    drawListWidth_ = context.view.width;
    drawListHeight_ = context.view.height;
  }
  drawList_->Draw(context.target, context.clip);
}

void Canvas::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("renderMode", renderMode_);
  v.Field("worldCamera", worldCamera_);
  v.Field("planeDistance", planeDistance_);
  v.Field("overrideSorting", overrideSorting_);
}

void Canvas::OnEnable() {
  Renderer::OnEnable();
  UiSystem::Of(GetWorld()).AddCanvas(this);
}

void Canvas::OnDisable() {
  Renderer::OnDisable();
  UiSystem::Of(GetWorld()).RemoveCanvas(this);
  // The null check in Draw makes a new list after the canvas is enabled again.
  drawList_.reset();
}

// Both are defined here because the unique_ptr member needs the complete CanvasDrawList, which the
// header only declares.
Canvas::Canvas() = default;
Canvas::~Canvas() = default;

}  // namespace engine
