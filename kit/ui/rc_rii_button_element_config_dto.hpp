#pragma once
// One element of an ad button or a timer: its picture or text, placement, background, whether it
// shows, and (for the middle icon) the reward types it shows for. Plain data.

#include <optional>
#include <string>
#include <vector>

#include "kit/records/qv_rii_reward_type.hpp"
#include "kit/ui/rc_rii_background_config_dto.hpp"
#include "kit/ui/rc_rii_text_config_dto.hpp"
#include "kit/ui/rc_rii_transform_config_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiButtonElementConfigDTO {
  std::optional<std::string> image;
  std::optional<RCRiiTextConfigDTO> text;
  std::optional<RCRiiTransformConfigDTO> transform;
  std::optional<RCRiiBackgroundConfigDTO> background;
  std::optional<bool> is_enabled;
  std::optional<std::vector<QVRiiRewardType>> visible_for;
};

}  // namespace YorvoKitInternal
