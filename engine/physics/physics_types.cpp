#include "engine/physics/physics_types.hpp"

// The type registry comes with the asset layer; until that layer is built in, there is nothing to
// register with.
#if __has_include("engine/assets/type_registry.hpp")
#include "engine/assets/type_registry.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#define PUZZLE_HAS_TYPE_REGISTRY 1
#endif

namespace engine {

void RegisterPhysicsTypes() {
#if PUZZLE_HAS_TYPE_REGISTRY
  TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider");
  TypeRegistry::RegisterComponent<BoxCollider2D>("BoxCollider2D");
  TypeRegistry::RegisterComponent<CircleCollider2D>("CircleCollider2D");
  TypeRegistry::RegisterComponent<PolygonCollider2D>("PolygonCollider2D");
#endif
}

}  // namespace engine
