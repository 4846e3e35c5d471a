#pragma once
// The remote section "game_settings" as the kit reads it: the game's tuning record plus the text of
// the kit's UI customization document ("rii_config_ui").

#include <string>

#include "kit/yorvo_kit_game_config.hpp"

namespace YorvoKitInternal {

class RCYorvoKitGameSettingsDTO : public YorvoKitGameConfig {
 public:
  std::string _riiConfigUi;

  void VisitFields(engine::FieldVisitor& v) override {
    YorvoKitGameConfig::VisitFields(v);
    v.Field("rii_config_ui", _riiConfigUi);
  }
};

}  // namespace YorvoKitInternal
