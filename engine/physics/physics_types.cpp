/*
 * Ties each concrete collider class to its name in data files; changing a string here would leave
 * files that use the old name without a matching type.
 */
#include "engine/physics/physics_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/polygon_collider_2d.hpp"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider");
  TypeRegistry::RegisterComponent<BoxCollider2D>("BoxCollider2D");
  TypeRegistry::RegisterComponent<CircleCollider2D>("CircleCollider2D");
  TypeRegistry::RegisterComponent<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace engine
