#include "framework/util/extensions_methods.hpp"

#include "engine/core/transform.hpp"

namespace Quelvar::Core::Extensions {

void ExtensionsMethods::SetParentAndSetDefault(engine::Transform& transform, engine::Transform* parent) {
  // The local rotation stays as it was: re-parenting keeps the local pose, so a rotated or scaled
  // parent does not change it.
  transform.SetParent(parent, false);
  transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  transform.SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
}

}  // namespace Quelvar::Core::Extensions
