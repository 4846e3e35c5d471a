#pragma once
// Every call of the kit into the publisher's native library (the Java class
// "brennock.bridge.tarnell.YorvoKitBridge", reached through the engine's bridge). Calls without a
// result run on the main thread, later or at once (QVThreadService::RunOnMainThread); calls with a
// result wait for the main thread and give the type's default when the native call fails. The one
// exception is the interstitial availability question, which is asked from the caller's thread.
// Texts that a caller leaves out are sent as empty texts. One instance, made at class initialisation.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/bridge/java_object.hpp"
#include "kit/records/in_play_revenue_data.hpp"
#include "kit/records/qv_rii_action.hpp"

namespace YorvoKitInternal {

class QVBridgeManager {
 public:
  static constexpr const char* kBridgeClass = "brennock.bridge.tarnell.YorvoKitBridge";

  static QVBridgeManager& Instance();

  void InitIfNeeded(const std::string& startupJson, const std::string& platformDefines);
  void SetCallback(std::shared_ptr<engine::JavaProxy> callback);

  void ShowBanner();
  // Asked from the calling thread, without the dispatcher; false when the native call fails.
  bool IsInterstitialAvailable(const std::string& place, int countdown);
  bool ShowInterstitial(const std::string& place, int countdown);
  bool IsRewardedAvailable(const std::string& place);
  bool ShowRewarded(const std::string& place);
  bool ShowRewardInsteadInterstitial(const std::string& place, int countdown);
  void HandleRewardInsteadInterstitialAction(QVRiiAction action);

  // On the main thread: builds the parameter object, raises the configuration's eventTracked, then
  // calls native "trackEvent".
  void TrackEvent(const std::string& name, std::int64_t param1, std::int64_t param2, std::int64_t param3,
                  std::int64_t param4, const std::string& extra1, const std::string& extra2, const std::string& tag,
                  const std::string& context);
  void TrackLevelStarted(int level, std::int64_t score, int number, const std::string& extra1,
                         const std::string& extra2, const std::string& tag, const std::string& context);
  void TrackLevelCompleted(int level, std::int64_t score, int number, const std::string& extra1,
                           const std::string& extra2, const std::string& tag, const std::string& context);
  void TrackApplicationLoaded();

  bool ShowCustomRateAppPopup(int rate);
  bool GetRateAppStatus();
  void RevokeGdprConsent();
  bool IsGdprApplicable();
  std::string OpenSupportPage(const std::string& extra);
  void SetExternalData(const std::string& name, const std::string& json);
  bool IsAdsDisabled();
  void ShowYorvoCatalogue(const std::string& placement, const std::string& catalogueParameters);
  void TrackYorvoCatalogueOffer(const std::string& source);
  bool IsInPlayAvailable();
  bool ShowInPlay(int x, int y, int width, int height);
  void HideInPlay();
  // The parsed answer of "getBestLoadedInPlayAd"; an empty record when there is none or it does not read.
  InPlayRevenueData GetBestLoadedInPlayAd();
  bool IsUserLoggedIn();
  void YorvoLogin();
  void OpenYorvoProfile();
  // The JSON text of "getRuntimeInfo"; empty when the native call fails.
  std::string GetRuntimeInfo();
  // Whether another app is installed: on Android the kit always answers false without asking.
  bool IsAppInstalled(const std::string& packageOrScheme);

  // Hands one kit log line to the native debug console (on the main thread).
  void DebugConsoleLog(const std::string& line, const std::string& levelName);
  // Raises the configuration's eventTracked; a failing listener gives the kit warning
  // "[QVBridgeManager] EventTracked callback exception: {0}".
  void EventTracked(const std::string& name, const nlohmann::ordered_json& parameters);

 private:
  QVBridgeManager() = default;
};

}  // namespace YorvoKitInternal
