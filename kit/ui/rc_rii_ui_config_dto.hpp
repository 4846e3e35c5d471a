#pragma once
// The kit's UI customization document (the game settings' "rii_config_ui"): whether the full popup
// pauses the game, and one customization per view. Plain data, read by RCRiiUiConfigReader.

#include "kit/ui/rc_rii_ui_customization_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiUiConfigDTO {
  int pause_game_when_popup_full = 1;
  RCRiiUiCustomizationDTO popup;
  RCRiiUiCustomizationDTO icon;
  RCRiiUiCustomizationDTO notif;
  RCRiiUiCustomizationDTO skip_notif;
};

}  // namespace YorvoKitInternal
