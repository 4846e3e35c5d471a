#pragma once
// The kit manager behind the facade: one per process, made on first use (main thread) and never
// replaced. It keeps the kit configuration and the initialisation state, starts the native side and
// follows the states it reports, and forwards the facade's ads, analytics, consent, rate, support
// and account operations. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/config/remote_config.hpp"
#include "kit/records/runtime_info.hpp"
#include "kit/config/e_init_state.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/yorvo_kit_game_config.hpp"

namespace YorvoKitInternal {

class YorvoKitBridgeCallbacks;
class ZGVBridge;

class QVManager {
 public:
  using Action = std::function<void()>;

  static QVManager& Instance();
  // Drops the instance (tests): the next use makes a fresh one.
  static void ResetInstance();

  static constexpr int Version = 2026100200;
  int InitCount = 0;
  float InitializedProgress = 0.0f;

  // The configuration given to Initialize (a default one before); never null.
  const std::shared_ptr<YorvoKitConfig>& Config() const { return _config; }
  const std::shared_ptr<ZGVBridge>& GetZGVBridge() const { return _zgvBridge; }
  EInitState InitState() const { return _initState; }
  // When the live time was last asked of the server (not used by this game).
  std::int64_t LastGetServerTimestampMs() const { return _lastGetServerTimestampMs; }
  bool IsInitialized() const { return _initState == EInitState::Done; }

  // Starts the kit once; a second call only writes the engine error
  // "YorvoKit Initialize method has already been called.".
  void Initialize(std::shared_ptr<YorvoKitConfig> config);
  // A state the native side reported (1..7) with its progress. Ignored once the state is Done.
  void UpdateInitState(int n, float progress);

  // The current remote game settings (a fresh default record when none was delivered).
  YorvoKitGameConfig GameConfig() const;
  std::shared_ptr<const RemoteConfig> GetRemoteConfig() const;
  // Read anew each time from the native side; an empty record when it does not read.
  RuntimeInfo GetRuntimeInfo() const;

  void ShowBanner(bool externalCall);
  bool IsInterstitialAvailable(const std::string& place, int countdown);
  bool IsRewardedAvailable(const std::string& place);
  bool ShowInterstitial(const std::string& place, Action closeCallback, Action showCallback = nullptr);
  void ShowRewarded(const std::string& place, std::function<void(bool)> callback);
  bool ShowInterstitialWithPopup(const std::string& place, int countdown, Action showCallback, Action closeCallback);
  bool ShowInterstitialOrRewarded(const std::string& place, int countdown, std::function<void(int)> stateCallback,
                                  Action closeCallback);

  void TrackLevelStarted(const std::string& tag, int level, std::int64_t score, const std::string& extra1, int number,
                         const std::string& extra2, const std::string& context);
  void TrackLevelCompleted(const std::string& tag, int level, std::int64_t score, const std::string& extra1,
                           int number, const std::string& extra2, const std::string& context);
  void TrackEvent(const std::string& name, const std::string& tag, std::int64_t param1, std::int64_t param2,
                  std::int64_t param3, const std::string& extra1, const std::string& extra2,
                  const std::string& context);
  // The same event path, usable before initialisation.
  void TrackEventWithoutInit(const std::string& name, const std::string& extra1);
  void TrackClick(const std::string& screen, const std::string& element, std::int64_t param1,
                  const std::string& context);
  void TrackApplicationLoaded();

  bool ShowCustomRateAppPopup(int rate);
  bool IsRateAppPopupShown();
  void RevokeGdprConsent();
  bool IsGdprApplicable();
  std::string OpenSupportPage(const std::string& extra);
  void YorvoAuthLogin();
  void YorvoAuthProfile();
  bool IsYorvoAuthLoggedIn();
  std::string GetLocalizedString(const std::string& code, const std::string& val1 = {}, const std::string& val2 = {},
                                 const std::string& val3 = {}, const std::string& val4 = {},
                                 const std::string& val5 = {});

 private:
  QVManager();
  // Once, at native state 7, before the state becomes Done.
  void OnYorvoKitInitialized();

  EInitState _initState = EInitState::None;
  std::int64_t _lastGetServerTimestampMs = 0;
  std::shared_ptr<YorvoKitConfig> _config;
  std::shared_ptr<ZGVBridge> _zgvBridge;
  std::shared_ptr<YorvoKitBridgeCallbacks> _callbacks;
};

}  // namespace YorvoKitInternal
