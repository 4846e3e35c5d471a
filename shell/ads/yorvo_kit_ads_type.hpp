#pragma once
// The game's ad placement keys, as the publisher's configuration names them.

namespace Game::Ads {

class YorvoKitAdsType {
 public:
  static constexpr const char* Interstitial_ = "ad_interstitial_";
  static constexpr const char* Reward_ = "ad_rewarded_";
  static constexpr const char* InterstitialMenu = "ad_interstitial_menu";
  static constexpr const char* InterstitialRestart = "ad_interstitial_restart";
  static constexpr const char* InterstitialLevelSequence = "ad_interstitial_levelSequence";
  static constexpr const char* RewardSkip = "ad_rewarded_skip";
  static constexpr const char* RewardHint = "ad_rewarded_hint";
};

}  // namespace Game::Ads
