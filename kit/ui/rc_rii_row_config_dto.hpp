#pragma once
// One row of a view: which child of the content root it names, its order, visibility, height,
// placement and horizontal layout, and its blocks. Plain data.

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/rc_rii_block_config_dto.hpp"
#include "kit/ui/rc_rii_padding_config_dto.hpp"
#include "kit/ui/rc_rii_spacing_config_dto.hpp"
#include "kit/ui/rc_rii_transform_config_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiRowConfigDTO {
  std::optional<std::string> id;
  std::optional<int> position;
  std::optional<bool> is_enabled;
  std::optional<float> height;
  std::optional<RCRiiTransformConfigDTO> transform;
  RCRiiSpacingConfigDTO spacing;
  std::optional<RCRiiPaddingConfigDTO> padding;
  std::string align;
  std::optional<bool> layout_enabled;
  std::optional<bool> child_control_width;
  std::optional<bool> child_control_height;
  // Null in the document leaves no list (nothing to apply).
  std::optional<std::vector<RCRiiBlockConfigDTO>> blocks = std::vector<RCRiiBlockConfigDTO>{};
};

}  // namespace YorvoKitInternal
