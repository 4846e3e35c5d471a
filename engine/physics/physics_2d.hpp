#pragma once
// The static face of the current world's 2D point test (see PhysicsWorld).

#include <cstdint>

#include "engine/core/math/vector2.hpp"
#include "engine/physics/physics_layers.hpp"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = PhysicsLayers::kDefaultRaycast);
};

}  // namespace engine
