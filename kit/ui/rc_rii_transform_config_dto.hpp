#pragma once
// Placement of a UI rectangle: size, position relative to the anchors, anchors and pivot, each
// optional, in canvas units. Plain data.

#include <optional>

#include "engine/core/math/vector2.hpp"

namespace YorvoKitInternal {

struct RCRiiTransformConfigDTO {
  std::optional<engine::Vector2> size;
  std::optional<engine::Vector2> position;
  std::optional<engine::Vector2> anchor_min;
  std::optional<engine::Vector2> anchor_max;
  std::optional<engine::Vector2> pivot;
};

}  // namespace YorvoKitInternal
