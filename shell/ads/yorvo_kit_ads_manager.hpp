#pragma once
// The game's interstitial gate: an interstitial (and the banner) is shown only when the kit has one
// ready and the player has closed the rate-us dialog once. Static; main thread; Reset for tests.

#include <functional>
#include <string>

namespace Game::Ads {

class YorvoKitAdsManager {
 public:
  using Action = std::function<void()>;

  // True when the ad is being shown; `callback` then runs once when it closes. False when nothing is
  // shown (none ready, or rate-us never closed), and `callback` never runs: the caller goes on.
  static bool LaunchInterstitial(const std::string& name, Action callback);
  static bool LaunchInterstitialMenu(Action callback);
  static void LaunchInterstitialRestart();
  static bool LaunchInterstitialLevelSequence(Action callback);
  static void LaunchInterstitial_();
  // Requests the banner once per run, and only after the rate-us dialog was closed.
  static void ShowBanner();

  static inline bool isShowActiveBanner = false;

  static void Reset() { isShowActiveBanner = false; }
};

}  // namespace Game::Ads
