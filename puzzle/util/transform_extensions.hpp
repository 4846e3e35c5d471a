#pragma once
// Transform helpers of the game: every descendant in pre-order, box containment, and setting a
// world scale.

#include <optional>
#include <vector>

#include "engine/core/math/bounds.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/transform.hpp"

namespace Tools {

class TransformExtensions {
 public:
  // Appends every descendant of parent (not parent itself), each child followed at once by its own
  // descendants; a new list when none is given. Returns the list.
  static std::vector<engine::Transform*> GetAllChildren(engine::Transform& parent,
                                                        std::vector<engine::Transform*>* transformList = nullptr);
  // Both corners of target inside bounds (inclusive).
  static bool ContainBounds(const engine::Bounds& bounds, const engine::Bounds& target);
  // The vector with each given component replaced.
  static engine::Vector3 Change3(engine::Vector3 vector, std::optional<float> x = {}, std::optional<float> y = {},
                                 std::optional<float> z = {});
  // Sets the local scale so the world scale becomes the current one with the given components.
  static engine::Transform& SetLossyScale(engine::Transform& transform, std::optional<float> x = {},
                                          std::optional<float> y = {}, std::optional<float> z = {});
};

}  // namespace Tools
