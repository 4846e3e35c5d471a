#pragma once
// Registers the physics layer's component types with the type registry, so scene and prefab files
// can name them: "BoxCollider", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D". Called once
// at start-up (repeating it does nothing).

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
