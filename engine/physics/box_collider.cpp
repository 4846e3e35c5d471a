#include "engine/physics/box_collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {
// The distance at which a ray enters an axis-aligned box. A ray that starts inside (or whose box lies
// behind it) misses.
bool SlabEntry(Vector3 origin, Vector3 dir, Vector3 mn, Vector3 mx, float maxDistance, float& entry) {
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    float o = origin[axis], d = dir[axis], lo = mn[axis], hi = mx[axis];
    if (d == 0.0f) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float inv = 1.0f / d;
    float t0 = (lo - o) * inv;
    float t1 = (hi - o) * inv;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (tEnter < 0.0f || tEnter > maxDistance) return false;
  entry = tEnter;
  return true;
}
}  // namespace

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  cacheValid_ = false;
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = Vector3::Max(size, Vector3::Zero());
  cacheValid_ = false;
}

void BoxCollider::Refresh() const {
  const Transform& t = GetTransform();
  if (cacheValid_ && cachedVersion_ == t.Version()) return;
  const Matrix4x4& m = t.LocalToWorldMatrix();
  frameValid_ = false;
  Vector3 half = size_ * 0.5f;
  Vector3 c = m.MultiplyPoint(center_);
  // Extents of the turned box along the world axes: |linear part| times the half size.
  Vector3 e;
  for (int row = 0; row < 3; ++row) {
    e[row] = std::fabs(m.m[0][row]) * half.x + std::fabs(m.m[1][row]) * half.y + std::fabs(m.m[2][row]) * half.z;
  }
  worldMin_ = c - e;
  worldMax_ = c + e;
  cachedVersion_ = t.Version();
  cacheValid_ = true;
}

Bounds BoxCollider::WorldBounds() const {
  Refresh();
  return Bounds::FromMinMax(worldMin_, worldMax_);
}

const AffineFrame& BoxCollider::Frame() const {
  if (!frameValid_) {
    frame_ = AffineFrame::InverseOf(GetTransform().LocalToWorldMatrix());
    frameValid_ = true;
  }
  return frame_;
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance) const {
  Refresh();
  // The world box rejects most colliders cheaply. It must accept a ray that starts inside it (the
  // turned box inside may still lie ahead), so it only tests that the ray's range overlaps it.
  {
    float tNear = 0.0f, tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
      float o = ray.origin[axis], d = ray.direction[axis];
      if (d == 0.0f) {
        if (o < worldMin_[axis] || o > worldMax_[axis]) return false;
        continue;
      }
      float inv = 1.0f / d;
      float t0 = (worldMin_[axis] - o) * inv, t1 = (worldMax_[axis] - o) * inv;
      if (t0 > t1) std::swap(t0, t1);
      tNear = std::max(tNear, t0);
      tFar = std::min(tFar, t1);
      if (tNear > tFar) return false;
    }
  }
  // Exact test in local space. The mapping is affine, so a distance along the local ray is the same
  // parameter along the world ray, whose direction is a unit vector.
  const AffineFrame& frame = Frame();
  if (!frame.invertible) return false;
  Vector3 o = frame.Point(ray.origin);
  Vector3 d = frame.Direction(ray.direction);
  Vector3 half = size_ * 0.5f;
  return SlabEntry(o, d, center_ - half, center_ + half, maxDistance, distance);
}

void BoxCollider::VisitFields(FieldVisitor& v) {
  v.Field("center", center_);
  v.Field("size", size_);
  if (v.GetMode() == FieldVisitor::Mode::Read) cacheValid_ = false;
}

}  // namespace engine
