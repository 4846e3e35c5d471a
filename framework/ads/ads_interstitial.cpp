/*
 * Shows an interstitial through the subclass when it is allowed, and routes the closing of the ad
 * back to the owner's callback.
 */
#include "framework/ads/ads_interstitial.hpp"

#include "engine/core/log.hpp"

namespace Quelvar::Core::Ads {

AdsInterstitial::AdsInterstitial(std::string key, std::function<void()> onCloseCallback, std::any data)
    : m_data(std::move(data)), m_key(std::move(key)), m_onCloseCallback(std::move(onCloseCallback)) {}

bool AdsInterstitial::TryShowAd() {
  const bool allowed = IsAllow();
  if (allowed) {
    std::weak_ptr<bool> alive = alive_;
    ShowInterstitial(m_key, [this, alive] {
      if (alive.lock()) HandleWatchingAds();
    });
  } else {
    engine::Log::Warning("Interstitial is not allowed");
  }
  // Tells whether showing was allowed, not whether the ad has closed.
  return allowed;
}

void AdsInterstitial::HandleWatchingAds() {
  // Calling an empty std::function would throw.
  if (m_onCloseCallback) m_onCloseCallback();
}

}  // namespace Quelvar::Core::Ads
