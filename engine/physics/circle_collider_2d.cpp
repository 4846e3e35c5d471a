#include "engine/physics/circle_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

bool CircleCollider2D::ContainsShapePoint(Vector2 p) const { return p.SqrMagnitude() <= radius_ * radius_; }

void CircleCollider2D::WorldExtremes(const Matrix4x4& m, Vector2& mn, Vector2& mx) const {
  Vector2 c = ToWorld(m, Vector2::Zero());
  // The image of a circle under the linear map [a b; c d] reaches r * |row| along each world axis.
  float ex = radius_ * std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0]);
  float ey = radius_ * std::sqrt(m.m[0][1] * m.m[0][1] + m.m[1][1] * m.m[1][1]);
  mn = {c.x - ex, c.y - ey};
  mx = {c.x + ex, c.y + ey};
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("radius", radius_);
  if (v.GetMode() == FieldVisitor::Mode::Read) ShapeChanged();
}

}  // namespace engine
