#pragma once
// One reward text pattern for one reward type: a localization key whose text wins, else a pattern.

#include <string>

#include "kit/records/qv_rii_reward_type.hpp"

namespace YorvoKitInternal {

struct RCRiiRewardTextPatternDTO {
  QVRiiRewardType type = QVRiiRewardType::Empty;
  std::string localization_code;
  std::string text_pattern;
};

}  // namespace YorvoKitInternal
