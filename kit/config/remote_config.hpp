#pragma once
// The publisher's remote configuration as the native side delivers it (a JSON file). A fresh record
// holds the default sections and no places or groups; a delivered one that lacks a section reads as
// that section's defaults.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "kit/config/rc_ads_group_dto.hpp"
#include "kit/config/rc_ads_place_dto.hpp"
#include "kit/config/rc_ads_settings_dto.hpp"
#include "kit/config/rc_runtime_dto.hpp"
#include "kit/config/rc_yorvo_kit_game_settings_dto.hpp"

namespace YorvoKitInternal {

struct RemoteConfig {
  std::vector<RCAdsPlaceDTO> ads_places;
  std::vector<RCAdsGroupDTO> ads_groups;
  RCAdsSettingsDTO ads_settings;
  RCRuntimeDTO runtime;
  RCYorvoKitGameSettingsDTO game_settings;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("ads_places", ads_places);
    v.Field("ads_groups", ads_groups);
    v.Field("ads_settings", ads_settings);
    v.Field("runtime", runtime);
    v.Field("game_settings", game_settings);
  }
};

}  // namespace YorvoKitInternal
