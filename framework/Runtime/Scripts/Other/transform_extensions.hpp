#pragma once
// Operations on transforms: the direct children, destroying them, and (for UI rectangles) setting
// one side's offset. Static and stateless.

#include <vector>

namespace engine {
class Transform;
}

namespace Quelvar::Core::Extensions {

class TransformExtensions {
 public:
  // The direct children in sibling order.
  static std::vector<engine::Transform*> GetAllChilds(const engine::Transform& parent);
  // Destroys the object of every direct child (deferred to the end of the frame, detached at once).
  static engine::Transform& Clear(engine::Transform& transform);
};

}  // namespace Quelvar::Core::Extensions
