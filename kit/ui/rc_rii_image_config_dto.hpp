#pragma once
// The picture, tint and aspect of an image block. Plain data.

#include <optional>
#include <string>

#include "engine/core/math/color.hpp"

namespace YorvoKitInternal {

struct RCRiiImageConfigDTO {
  std::optional<std::string> image_url;
  std::optional<engine::Color> tint_color;
  std::optional<bool> preserve_aspect;
};

}  // namespace YorvoKitInternal
