/*
 * Queries first call Refresh, which rebuilds the inverse mapping and the world box when the
 * transform's version moved or a shape field changed. A point test then goes from world to local
 * to shape space, where the derived class decides.
 */
#include "engine/physics/collider_2d.hpp"

#include <cmath>

#include "engine/core/field_visitor.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  // The version follows the transform only, so a change to the collider's own fields must drop the
  // cache itself.
  cacheValid_ = false;
}

Vector2 Collider2D::ToWorld(const Matrix4x4& m, Vector2 p) const {
  Vector2 l = p + offset_;
  return {m.m[0][0] * l.x + m.m[1][0] * l.y + m.m[3][0], m.m[0][1] * l.x + m.m[1][1] * l.y + m.m[3][1]};
}

void Collider2D::Refresh() const {
  const Transform& t = GetTransform();
  if (cacheValid_ && cachedVersion_ == t.Version()) return;
  const Matrix4x4& m = t.LocalToWorldMatrix();
  float a = m.m[0][0], b = m.m[1][0], c = m.m[0][1], d = m.m[1][1];
  float det = a * d - b * c;
  float scale = (a * a + c * c) * (b * b + d * d);
  // The second test is relative: it compares the squared sine of the angle between the two axes
  // with 1e-12. A uniform scale of 0.001 gives det 1e-6 and still passes, while parallel axes fail
  // at any size.
  invertible_ = std::fabs(det) > 1e-12f && det * det >= 1e-12f * scale;
  if (invertible_) {
    float inv = 1.0f / det;
    inv_[0][0] = d * inv;
    inv_[0][1] = -b * inv;
    inv_[1][0] = -c * inv;
    inv_[1][1] = a * inv;
  }
  translation_ = {m.m[3][0], m.m[3][1]};
  worldZ_ = m.m[3][2];
  WorldExtremes(m, worldMin_, worldMax_);
  cachedVersion_ = t.Version();
  cacheValid_ = true;
}

Bounds Collider2D::WorldBounds() const {
  Refresh();
  return Bounds::FromMinMax(Vector3(worldMin_.x, worldMin_.y, worldZ_), Vector3(worldMax_.x, worldMax_.y, worldZ_));
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  Refresh();
  if (!invertible_) return false;
  // A cheap rejection before the exact test; the limits themselves pass, so edge points still
  // reach it.
  if (p.x < worldMin_.x || p.x > worldMax_.x || p.y < worldMin_.y || p.y > worldMax_.y) return false;
  Vector2 w = p - translation_;
  Vector2 local{inv_[0][0] * w.x + inv_[0][1] * w.y, inv_[1][0] * w.x + inv_[1][1] * w.y};
  return ContainsShapePoint(local - offset_);
}

void Collider2D::VisitFields(FieldVisitor& v) {
  v.Field("offset", offset_);
  if (v.GetMode() == FieldVisitor::Mode::Read) cacheValid_ = false;
}

void Collider2D::OnEnable() { PhysicsWorld::Of(GetWorld()).Add(*this); }

void Collider2D::OnDisable() {
  if (auto* physics = GetWorld().FindService<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine
