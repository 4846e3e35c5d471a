#pragma once
// The skip button's rewarded-ad request: availability and the show go through the kit.

#include "framework/ads/ads_reward.hpp"

namespace Game::Ads {

class ItemAdsReward : public Quelvar::Core::Ads::AdsReward {
 public:
  using AdsReward::AdsReward;

  // Whether the kit has a rewarded ad of the placement ready.
  bool IsAllow() override;
  // The kit's rewarded ad; `handler(true)` only when it was watched to the end.
  void ShowRewardedVideo(const std::string& key, std::function<void(bool)> handler) override;
};

}  // namespace Game::Ads
