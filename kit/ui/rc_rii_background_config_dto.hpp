#pragma once
// Colour, picture and outline colour of an element's own object. An absent picture path leaves the
// picture; an empty one clears it. Plain data.

#include <optional>
#include <string>

#include "engine/core/math/color.hpp"

namespace YorvoKitInternal {

struct RCRiiBackgroundConfigDTO {
  std::optional<std::string> image;
  std::optional<engine::Color> color;
  std::optional<engine::Color> border;
};

}  // namespace YorvoKitInternal
