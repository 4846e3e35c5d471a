/*
 * Helpers over a transform's direct children: one returns them, the other destroys their objects
 * through the world that the transform belongs to.
 */
#include "framework/Runtime/Scripts/Other/transform_extensions.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace Quelvar::Core::Extensions {

std::vector<engine::Transform*> TransformExtensions::GetAllChilds(const engine::Transform& parent) {
  return parent.Children();
}

engine::Transform& TransformExtensions::Clear(engine::Transform& transform) {
  for (engine::Transform* child : transform.Children()) transform.GetWorld().Destroy(&child->GetGameObject());
  // Handed back so calls can be chained.
  return transform;
}

}  // namespace Quelvar::Core::Extensions
