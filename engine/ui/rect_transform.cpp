/*
 * Derives rectangles and transforms on demand from the anchors, pivot, position and size delta; no
 * result is cached. Each query climbs to the nearest ancestor with a RectTransform, whose own
 * rectangle is found the same way, until a root canvas or the screen ends the chain. GetRect gives
 * the size around the pivot, LocalToParentSpace places it, and LocalToScreen chains those steps.
 * Of the setters, those that change the size delta also mark the layout dirty.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/math/mathf.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// Starts at the parent, so an object never finds its own rectangle, and skips ancestors that have
// none.
RectTransform* ParentRectTransform(const Transform& t) {
  for (Transform* p = t.Parent(); p; p = p->Parent()) {
    if (auto* rect = p->GetGameObject().GetComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

// The root canvas on this object, if it carries one.
Canvas* RootCanvasOn(const GameObject& go) {
  auto* canvas = go.GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

}  // namespace

Vector2 RectTransform::OffsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

// The size shrinks by the move and the position takes the share that keeps the upper-right corner
// still. With pivot 0.5, size 100 and position 0, the offsets are -50 and 50; setting the minimum
// to -30 gives size 80 and position 10, so the maximum stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 delta = v - OffsetMin();
  SetSizeDelta(sizeDelta_ - delta);
  anchoredPosition_ = anchoredPosition_ + Vector2{delta.x * (1.0f - pivot_.x), delta.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 delta = v - OffsetMax();
  SetSizeDelta(sizeDelta_ + delta);
  anchoredPosition_ = anchoredPosition_ + Vector2{delta.x * pivot_.x, delta.y * pivot_.y};
}

void RectTransform::SetSizeDelta(Vector2 v) {
  // Writing the same size again requests no rebuild, so repeated layout passes can settle.
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  MarkLayoutDirty();
}

// With a parent 400 wide and anchors at 0 and 1, a size of 300 stores a delta of -100. When both
// anchors coincide the span is 0 and the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect parent = ParentRect();
  Vector2 d = sizeDelta_;
  if (axis == 0) {
    d.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  } else {
    d.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  }
  SetSizeDelta(d);
}

Rect RectTransform::ParentRect() const {
  if (auto* parent = ParentRectTransform(GetTransform())) return parent->GetRect();
  return Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Rect RectTransform::GetRect() const {
  // A root canvas takes its size from the canvas, so the empty parent rectangle passed here is
  // never read.
  if (RootCanvasOn(GetGameObject())) return RectIn(Rect());
  return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
  float width = 0, height = 0;
  if (Canvas* root = RootCanvasOn(GetGameObject())) {
    Vector2 size = root->CanvasSize();
    width = size.x;
    height = size.y;
  } else {
    width = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    height = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  }
  return Rect(-pivot_.x * width, -pivot_.y * height, width, height);
}

Affine2D RectTransform::LocalToParentSpace() const {
  if (RootCanvasOn(GetGameObject())) return LocalToParentSpace(Rect());
  return LocalToParentSpace(ParentRect());
}

Affine2D RectTransform::LocalToParentSpace(const Rect& parent) const {
  if (Canvas* root = RootCanvasOn(GetGameObject())) {
    Vector2 size = root->CanvasSize();
    return Affine2D::Translation(pivot_.x * size.x, pivot_.y * size.y);
  }
  // The reference point lies between the anchors at the pivot's fraction: anchors 0 and 1 with
  // pivot 0.5 give the parent's middle.
  Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                 anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  const Transform& t = GetTransform();
  Vector3 offset = t.LocalPosition();
  float x = parent.x + parent.width * anchor.x + anchoredPosition_.x + offset.x;
  float y = parent.y + parent.height * anchor.y + anchoredPosition_.y + offset.y;
  Vector3 scale = t.LocalScale();
  float radians = t.LocalEulerAngles().z * Mathf::Deg2Rad;
  float cs = std::cos(radians), sn = std::sin(radians);
  // Scale applies along the element's own axes before the rotation; the translation comes last, so
  // the pivot stays at (x, y).
  return Affine2D{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, x, y};
}

Affine2D RectTransform::LocalToScreen() const {
  Affine2D m = LocalToParentSpace();
  if (Canvas* root = RootCanvasOn(GetGameObject())) {
    float s = root->ScaleFactor();
    return Affine2D::Scale(s, s) * m;
  }
  for (const RectTransform* p = ParentRectTransform(GetTransform()); p; p = ParentRectTransform(p->GetTransform())) {
    // Each ancestor's step goes on the left because it applies after the steps below it. The first
    // root canvas ends the climb with its scale factor; without one, units are already pixels.
    m = p->LocalToParentSpace() * m;
    if (Canvas* root = RootCanvasOn(p->GetGameObject())) {
      float s = root->ScaleFactor();
      return Affine2D::Scale(s, s) * m;
    }
  }
  return m;
}

Rect RectTransform::ScreenRect() const {
  Rect r = GetRect();
  Affine2D m = LocalToScreen();
  // All four corners are needed, since under rotation any of them can be the extreme one.
  Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.x, r.YMax()}),
                        m.Apply({r.XMax(), r.YMax()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Affine2D inverse;
  // A transform that cannot be inverted, such as one with a zero scale, contains no point.
  // Otherwise the test runs in local space, where the rectangle is upright, and the edges count as
  // inside.
  if (!LocalToScreen().Inverse(inverse)) return false;
  Vector2 local = inverse.Apply(screenPoint);
  Rect r = GetRect();
  return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

void RectTransform::MarkLayoutDirty() {
  if (auto* ui = GetWorld().FindService<UiSystem>()) ui->MarkLayoutDirty(this);
}

void RectTransform::VisitFields(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
}

}  // namespace engine
