#pragma once
// The physics queries of one world: every collider that is active and enabled in the loaded scenes,
// 3D boxes for ray casts and 2D shapes for point tests. A world service (PhysicsWorld::Of), filled
// and emptied by the colliders themselves as they are enabled and disabled. Main thread only.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math/ray.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {

class World;
class Collider;
class Collider2D;

class PhysicsWorld {
 public:
  static PhysicsWorld& Of(World& world);

  // The nearest 3D collider that the ray enters within maxDistance (unlimited by default) and whose
  // object's layer is in the mask. Equal distances: the collider made first wins.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
               std::uint32_t layerMask = PhysicsLayers::kDefaultRaycast) const;

  // One 2D collider containing the point, or nullptr. When several do, the one nearest to the
  // camera wins (least world z), then the one made last: the same answer for the same scene.
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = PhysicsLayers::kDefaultRaycast) const;

  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int Collider2DCount() const { return static_cast<int>(colliders2D_.size()); }

 private:
  friend class Collider;
  friend class Collider2D;
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Collider2D& c);
  void Remove(Collider2D& c);

  std::vector<Collider*> colliders_;
  std::vector<Collider2D*> colliders2D_;
};

}  // namespace engine
