#pragma once
// The publisher kit as the game sees it: static operations that forward to the kit manager (made on
// first use) with fixed values for what they leave out. Main thread only. The game's callbacks run on
// the main thread as well, whatever thread the native side answers on.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/config/yorvo_kit_config.hpp"
#include "kit/yorvo_kit_game_config.hpp"

namespace YorvoKitInternal {
class ZGVBridge;
}

class YorvoKit {
 public:
  // The remote game settings, or a fresh default record while none was delivered. Never empty.
  static YorvoKitGameConfig gameConfig();
  // True exactly when the kit reached its Done state.
  static bool isInitialized();
  // Starts the kit with its start-up configuration; returns at once, the kit initialises in the
  // background. Only the first call counts.
  static void init(std::shared_ptr<YorvoKitInternal::YorvoKitConfig> config);
  static const std::shared_ptr<YorvoKitInternal::ZGVBridge>& ZGVBridge();

  static void showBanner();
  static bool isInterstitialAvailable(const std::string& place, int countdown);
  static bool isRewardedAvailable(const std::string& place);
  static bool isRewardedPlacementAvailable(const std::string& place);
  // True when the ad is being shown: the callback then runs once when it closes. False when nothing
  // is shown: the callback never runs.
  static bool showInterstitial(const std::string& place, std::function<void()> onCloseCallback);
  static bool showInterstitialWithPopup(const std::string& place, int countdown, std::function<void()> onShowCallback,
                                        std::function<void()> onCloseCallback);
  static bool showInterstitialOrRewarded(const std::string& place, int countdown,
                                         std::function<void(int)> onStateCallback,
                                         std::function<void()> onCloseCallback);
  // The callback runs exactly once, with true only when the ad was watched to the end.
  static void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);

  static bool showCustomRateAppPopup(int rate);
  static bool IsRateAppPopupShown();

  static void trackLevelStarted(const std::string& tag, int level);
  static void trackLevelCompleted(const std::string& tag, int level, std::int64_t score);
  static void trackEvent(const std::string& eventName, std::int64_t eventParam1);
  static void trackEventWithoutInit(const std::string& eventName, const std::string& extra);
  static void trackClick(const std::string& screen, const std::string& element, int param1,
                         const std::string& context);
  static void trackClick(const std::string& screen, const std::string& element, const std::string& context);
  static void trackApplicationLoaded();

  static void revokeGdprConsent();
  // Always carries a value.
  static std::optional<bool> isGdprApplicable();
  // The native answer; the outcome of the page arrives only through onSupportRequestSubmitted.
  static std::string OpenSupportPage(const std::string& extra);
};
