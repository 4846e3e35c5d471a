/*
 * Forwards the point test to the current world's PhysicsWorld and returns its answer unchanged.
 */
#include "engine/physics/physics_2d.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  return PhysicsWorld::Of(World::Current()).OverlapPoint(point, layerMask);
}

}  // namespace engine
