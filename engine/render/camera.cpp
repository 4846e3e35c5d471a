/*
 * Converts points between world, viewport and screen for an orthographic camera, and hands the
 * drawing to the world's RenderSystem. A world point goes through view space to a viewport running
 * from 0 to 1 across the picture, then is scaled to pixels; the way back reverses this. Pixel
 * sizes come from the render texture if one is set, else from the screen, so changing the target
 * changes the conversions. The camera is registered with the render system from OnEnable to
 * OnDisable.
 */
#include "engine/render/camera.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

// Returns null without a current world or when that world has no render system.
Camera* Camera::Main() {
  World* world = World::TryCurrent();
  if (!world) return nullptr;
  RenderSystem* rs = world->FindService<RenderSystem>();
  return rs ? rs->MainCamera() : nullptr;
}

int Camera::PixelWidth() const { return target_ ? target_->Width() : GetWorld().ScreenData().width; }
int Camera::PixelHeight() const { return target_ ? target_->Height() : GetWorld().ScreenData().height; }
float Camera::Aspect() const {
  int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / h : 1.0f;
}

CameraView Camera::MakeView(int width, int height) const {
  CameraView view;
  Transform& t = GetTransform();
  // A camera's scale does not change what it sees.
  view.worldToView = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
  view.orthographicSize = orthographicSize_;
  view.nearClip = nearClip_;
  view.farClip = farClip_;
  // At least one pixel each way keeps the view's aspect above zero, which WorldToViewportPoint
  // divides by.
  view.width = width > 0 ? width : 1;
  view.height = height > 0 ? height : 1;
  return view;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  CameraView view = MakeView();
  Vector3 v = view.ToView(world);
  float halfH = orthographicSize_, halfW = orthographicSize_ * view.Aspect();
  // With size 5 and a 200x100 target, halfW is 10, so view point (5, 0) gives (0.75, 0.5), which
  // is pixel (150, 50). z stays a distance in world units.
  return {(v.x / halfW + 1.0f) * 0.5f, (v.y / halfH + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Transform& t = GetTransform();
  float halfH = orthographicSize_, halfW = orthographicSize_ * Aspect();
  Vector3 local((viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z);
  // Uses position and rotation but no scale, to match the matrix in MakeView.
  return t.Position() + t.Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * PixelWidth(), vp.y * PixelHeight(), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
  // A target without width or height maps to viewport 0 on that axis instead of dividing by zero.
  return ViewportToWorldPoint({w > 0 ? screen.x / w : 0.0f, h > 0 ? screen.y / h : 0.0f, screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  // Passing nearClip_ as z puts the origin on the near plane. The direction is the same for all
  // screen points, as the view has no perspective.
  Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClip_});
  return Ray(origin, GetTransform().Rotation() * Vector3::Forward());
}

void Camera::Render() {
  RenderSystem& rs = RenderSystem::Of(GetWorld());
  if (target_) {
    rs.RenderCamera(*this, target_->Surface());
  } else {
    rs.RenderScreenWith(this);
  }
}

void Camera::VisitFields(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize_);
  v.Field("nearClipPlane", nearClip_);
  v.Field("farClipPlane", farClip_);
  v.Field("backgroundColor", background_);
  v.Field("depth", depth_);
  v.Field("main", main_);
}

void Camera::OnEnable() { RenderSystem::Of(GetWorld()).AddCamera(this); }
void Camera::OnDisable() { RenderSystem::Of(GetWorld()).RemoveCamera(this); }

}  // namespace engine
