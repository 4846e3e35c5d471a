#pragma once
// One block of a row: which element it names, its order, visibility, placement and background, and
// the record of its kind (text, image, button, timer or reward icon). Plain data.

#include <optional>
#include <string>

#include "kit/ui/rc_rii_background_config_dto.hpp"
#include "kit/ui/rc_rii_button_config_dto.hpp"
#include "kit/ui/rc_rii_image_config_dto.hpp"
#include "kit/ui/rc_rii_reward_icon_config_dto.hpp"
#include "kit/ui/rc_rii_text_config_dto.hpp"
#include "kit/ui/rc_rii_timer_config_dto.hpp"
#include "kit/ui/rc_rii_transform_config_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiBlockConfigDTO {
  std::optional<std::string> id;
  std::string type;
  std::optional<int> position;
  std::optional<bool> is_enabled;
  std::optional<RCRiiTransformConfigDTO> transform;
  std::optional<RCRiiBackgroundConfigDTO> background;
  std::optional<RCRiiTextConfigDTO> text;
  std::optional<RCRiiImageConfigDTO> image;
  std::optional<RCRiiButtonConfigDTO> button;
  std::optional<RCRiiTimerConfigDTO> timer;
  std::optional<RCRiiRewardIconConfigDTO> reward_icon;
};

}  // namespace YorvoKitInternal
