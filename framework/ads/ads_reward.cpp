/*
 * Shows a rewarded video through the subclass when it is allowed, and turns its outcome into the
 * reward action and an event.
 */
#include "framework/ads/ads_reward.hpp"

namespace Quelvar::Core::Ads {

AdsReward::AdsReward(std::function<void()> adReward, std::string key, std::any data)
    : m_data(std::move(data)), m_key(std::move(key)), m_adReward(std::move(adReward)) {}

bool AdsReward::TryShowAd() {
  const bool allowed = IsAllow();
  if (allowed) {
    std::weak_ptr<bool> alive = alive_;
    ShowRewardedVideo(m_key, [this, alive](bool isComplete) {
      if (alive.lock()) HandleWatchingAds(isComplete);
    });
  }
  return allowed;
}

void AdsReward::HandleWatchingAds(bool isComplete) {
  // The action may be empty; an unfinished view skips it but still raises the event with false.
  if (isComplete && m_adReward) m_adReward();
  OnRewardedVideoCompleted.Invoke(isComplete);
}

}  // namespace Quelvar::Core::Ads
