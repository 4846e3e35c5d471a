/*
 * Supplies the rectangle for the base class, which caches the world box and calls back for the
 * shape tests. Both shape methods work from half the size around the shape's own origin; the base
 * adds the offset.
 */
#include "engine/physics/box_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
  ShapeChanged();
}

bool BoxCollider2D::ContainsShapePoint(Vector2 p) const {
  return std::fabs(p.x) <= size_.x * 0.5f && std::fabs(p.y) <= size_.y * 0.5f;
}

void BoxCollider2D::WorldExtremes(const Matrix4x4& m, Vector2& mn, Vector2& mx) const {
  Vector2 h = size_ * 0.5f;
  // All four corners are needed because a turn can make any of them the extreme: a 2x1 box turned
  // by 45 degrees reaches about 1.06 each way.
  const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  mn = mx = ToWorld(m, corners[0]);
  for (const Vector2& c : corners) {
    Vector2 w = ToWorld(m, c);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
  }
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("size", size_);
  if (v.GetMode() == FieldVisitor::Mode::Read) ShapeChanged();
}

}  // namespace engine
