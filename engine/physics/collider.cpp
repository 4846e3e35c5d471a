/*
 * Enabling registers the collider with its world's PhysicsWorld; disabling does nothing when that
 * service is not found.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void Collider::OnEnable() { PhysicsWorld::Of(GetWorld()).Add(*this); }

void Collider::OnDisable() {
  if (auto* physics = GetWorld().FindService<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine
