#pragma once
// The reward icon inside an ad button: its pictures, placement, background and visibility.

#include <optional>

#include "kit/ui/rc_rii_background_config_dto.hpp"
#include "kit/ui/rc_rii_reward_icon_config_dto.hpp"
#include "kit/ui/rc_rii_transform_config_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiRewardIconElementConfigDTO {
  std::optional<RCRiiRewardIconConfigDTO> reward_icon;
  std::optional<RCRiiTransformConfigDTO> transform;
  std::optional<RCRiiBackgroundConfigDTO> background;
  std::optional<bool> is_enabled;
};

}  // namespace YorvoKitInternal
