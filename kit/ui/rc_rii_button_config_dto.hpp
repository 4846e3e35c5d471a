#pragma once
// An ad button: its three icons and three labels, the reward icon, their element records, whether it
// reacts to taps, and the action and ad kind a tap reports. Plain data.

#include <optional>
#include <string>

#include "kit/records/ad_button_action.hpp"
#include "kit/records/ad_type.hpp"
#include "kit/ui/rc_rii_button_element_config_dto.hpp"
#include "kit/ui/rc_rii_reward_icon_config_dto.hpp"
#include "kit/ui/rc_rii_reward_icon_element_config_dto.hpp"
#include "kit/ui/rc_rii_text_config_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiButtonConfigDTO {
  std::optional<std::string> icon_top;
  std::optional<std::string> icon_middle;
  std::optional<std::string> icon_bottom;
  std::optional<RCRiiTextConfigDTO> title;
  std::optional<RCRiiTextConfigDTO> text;
  std::optional<RCRiiTextConfigDTO> text_reward;
  std::optional<RCRiiRewardIconConfigDTO> reward_icon;
  std::optional<RCRiiRewardIconElementConfigDTO> reward_icon_element;
  std::optional<RCRiiButtonElementConfigDTO> icon_top_element;
  std::optional<RCRiiButtonElementConfigDTO> icon_middle_element;
  std::optional<RCRiiButtonElementConfigDTO> icon_bottom_element;
  std::optional<RCRiiButtonElementConfigDTO> title_element;
  std::optional<RCRiiButtonElementConfigDTO> text_element;
  std::optional<RCRiiButtonElementConfigDTO> text_reward_element;
  std::optional<bool> interactable;
  AdButtonAction type = AdButtonAction::None;
  AdType ad_type = AdType::None;
};

}  // namespace YorvoKitInternal
