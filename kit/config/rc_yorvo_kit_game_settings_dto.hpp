#pragma once
// The remote section "game_settings" as the kit reads it: the game's tuning record plus the text of
// the kit's UI customization document ("rii_config_ui").

#include <string>

#include "kit/ui/rc_rii_ui_config_dto.hpp"
#include "kit/ui/rc_rii_ui_config_reader.hpp"
#include "kit/yorvo_kit_game_config.hpp"

namespace YorvoKitInternal {

class RCYorvoKitGameSettingsDTO : public YorvoKitGameConfig {
 public:
  std::string _riiConfigUi;

  // The customization document in _riiConfigUi, read anew at every call (the default document for
  // an empty or unreadable text).
  RCRiiUiConfigDTO RiiUiConfig() const { return RCRiiUiConfigReader::Read(_riiConfigUi); }

  void VisitFields(engine::FieldVisitor& v) override {
    YorvoKitGameConfig::VisitFields(v);
    v.Field("rii_config_ui", _riiConfigUi);
  }
};

}  // namespace YorvoKitInternal
