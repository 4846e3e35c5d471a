#pragma once
// The customization of one view (full popup, icon, reward or skip notification): its rows, row
// spacing, background, placement, alignment and layout switch, and the block record applied to
// every block first. Plain data.

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/rc_rii_background_config_dto.hpp"
#include "kit/ui/rc_rii_block_config_dto.hpp"
#include "kit/ui/rc_rii_row_config_dto.hpp"
#include "kit/ui/rc_rii_spacing_config_dto.hpp"
#include "kit/ui/rc_rii_transform_config_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiUiCustomizationDTO {
  // Null in the document keeps null here; GetRows gives an empty list then.
  std::optional<std::vector<RCRiiRowConfigDTO>> rows = std::vector<RCRiiRowConfigDTO>{};
  RCRiiSpacingConfigDTO spacing;
  std::optional<RCRiiBackgroundConfigDTO> background;
  std::optional<RCRiiTransformConfigDTO> transform;
  std::string align;
  std::optional<bool> layout_enabled;
  RCRiiBlockConfigDTO common;

  const std::vector<RCRiiRowConfigDTO>& GetRows() const {
    static const std::vector<RCRiiRowConfigDTO> kNone;
    return rows ? *rows : kNone;
  }
};

}  // namespace YorvoKitInternal
