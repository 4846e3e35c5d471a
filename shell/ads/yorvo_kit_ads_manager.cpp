/*
 * Routes the named launches through one gate, differing only in placement and whether a callback
 * is passed on. The banner shares the rate-us condition and adds a flag of its own.
 */
#include "shell/ads/yorvo_kit_ads_manager.hpp"

#include "kit/yorvo_kit.hpp"
#include "shell/ads/yorvo_kit_ads_type.hpp"
#include "shell/records/player.hpp"

namespace Game::Ads {

bool YorvoKitAdsManager::LaunchInterstitial(const std::string& name, Action callback) {
  // Returning before the move means a refused launch leaves the callback uninvoked.
  if (!YorvoKit::isInterstitialAvailable(name, 0) || !Game::Data::Player::RateUs()) return false;
  return YorvoKit::showInterstitial(name, std::move(callback));
}

bool YorvoKitAdsManager::LaunchInterstitialMenu(Action callback) {
  return LaunchInterstitial(YorvoKitAdsType::InterstitialMenu, std::move(callback));
}

void YorvoKitAdsManager::LaunchInterstitialRestart() { LaunchInterstitial(YorvoKitAdsType::InterstitialRestart, nullptr); }

bool YorvoKitAdsManager::LaunchInterstitialLevelSequence(Action callback) {
  return LaunchInterstitial(YorvoKitAdsType::InterstitialLevelSequence, std::move(callback));
}

void YorvoKitAdsManager::LaunchInterstitial_() { LaunchInterstitial(YorvoKitAdsType::Interstitial_, nullptr); }

void YorvoKitAdsManager::ShowBanner() {
  // The flag is set only after a request, so a call made before rate-us was closed does not use up
  // the banner.
  if (isShowActiveBanner || !Game::Data::Player::RateUs()) return;
  YorvoKit::showBanner();
  isShowActiveBanner = true;
}

}  // namespace Game::Ads
