#pragma once
// The reward a reward-instead-of-interstitial offer grants, as the native side describes it.
// "probability" is carried and not read.

#include <string>

#include "kit/records/qv_rii_reward_type.hpp"

namespace YorvoKitInternal {

struct RCRiiRewardItemDTO {
  int type = 7;
  int amount = 0;
  int duration = 0;
  std::string localization_code;
  int probability = 0;

  // "type" as a reward type; a number outside 0..7 stays that number (blocks treat it as Empty).
  QVRiiRewardType RewardType() const { return static_cast<QVRiiRewardType>(type); }
};

}  // namespace YorvoKitInternal
