#pragma once
// The game's interstitial gate, as far as the puzzle mode asks it: the stage interstitial. The ads
// glue completes this class (availability through the kit, the rate-us gate, the close callback);
// until then no ad is ever shown unless a test says one is, and the callbacks of shown ads are kept
// for the test to close them.

#include <functional>
#include <vector>

namespace Game::Ads {

class YorvoKitAdsManager {
 public:
  using Action = std::function<void()>;

  // "ad_interstitial_levelSequence": true when an ad is being shown, and `callback` then runs when it
  // closes; false when none is shown, and `callback` is never called.
  static bool LaunchInterstitialLevelSequence(Action callback) {
    ++LevelSequenceRequests;
    if (!ShowInterstitials) return false;
    PendingCloses.push_back(std::move(callback));
    return true;
  }

  // Closes every shown ad, in the order they were shown (tests).
  static void CloseShownAds() {
    auto closes = std::move(PendingCloses);
    PendingCloses.clear();
    for (auto& close : closes) {
      if (close) close();
    }
  }
  static void Reset() {
    ShowInterstitials = false;
    LevelSequenceRequests = 0;
    PendingCloses.clear();
  }

  // Whether an interstitial is "shown" when asked for (tests set it).
  static inline bool ShowInterstitials = false;
  static inline int LevelSequenceRequests = 0;
  static inline std::vector<Action> PendingCloses;
};

}  // namespace Game::Ads
