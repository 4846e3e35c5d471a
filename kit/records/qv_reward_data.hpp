#pragma once
// The reward a reward-instead-of-interstitial offer grants, handed to the adRewardReceived listener.

#include <string>

#include "kit/records/qv_rii_reward_type.hpp"

namespace YorvoKitInternal {

struct QVRewardData {
  QVRiiRewardType rewardType = QVRiiRewardType::Empty;
  int amount = 0;
  int duration = 0;
  std::string localizationCode;
};

}  // namespace YorvoKitInternal
