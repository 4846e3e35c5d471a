#pragma once
// Base of the 3D colliders that the ray cast hits. A collider takes part in the queries while it is
// enabled, its object is active in a loaded scene and it is not destroyed: it joins the world's
// PhysicsWorld when it becomes active and enabled and leaves it when it stops being so.

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math/bounds.hpp"
#include "engine/core/math/ray.hpp"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  // The axis-aligned world box around the collider.
  virtual Bounds WorldBounds() const = 0;
  // The distance along `ray` at which it enters the collider, when that is at most maxDistance.
  // A ray that starts inside the collider does not hit it.
  virtual bool IntersectRay(const Ray& ray, float maxDistance, float& distance) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  int registryIndex_ = -1;
};

}  // namespace engine
