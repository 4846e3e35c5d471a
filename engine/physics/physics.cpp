/*
 * Forwards the ray cast to the PhysicsWorld of whichever world is current at the call.
 */
#include "engine/physics/physics.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  return PhysicsWorld::Of(World::Current()).Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace engine
