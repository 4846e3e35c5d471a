#pragma once
// The static face of the current world's 3D ray cast (see PhysicsWorld).

#include <cstdint>
#include <limits>

#include "engine/core/math/ray.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {

class Physics {
 public:
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = PhysicsLayers::kDefaultRaycast);
};

}  // namespace engine
