#pragma once
// A 3D box collider: a box of `size` around `center`, both in the object's local space, turned,
// scaled and moved with its transform. The magnet-mode pick ray hits these. Owned by its object.

#include <limits>

#include "engine/core/math/vector3.hpp"
#include "engine/physics/affine_frame.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size);

  Bounds WorldBounds() const override;
  bool IntersectRay(const Ray& ray, float maxDistance, float& distance) const override;

  void VisitFields(FieldVisitor& v) override;

 private:
  // The world box, recomputed when the transform or the shape changed; the inverse frame is made
  // only when a ray reaches the box.
  void Refresh() const;
  const AffineFrame& Frame() const;

  Vector3 center_;
  Vector3 size_ = Vector3::One();

  mutable unsigned cachedVersion_ = std::numeric_limits<unsigned>::max();
  mutable bool cacheValid_ = false;
  mutable bool frameValid_ = false;
  mutable AffineFrame frame_;
  mutable Vector3 worldMin_, worldMax_;
};

}  // namespace engine
