/*
 * Serves as the kit's front: it starts the native side once, follows its progress reports up to
 * Done, and passes the game's calls on to AdsManager, QVBridgeManager and the services. Initialize
 * stores the configuration, sets up the callbacks and sends the start-up message. The native
 * reports then move the state through UpdateInitState, which starts the kit's services when Done
 * arrives. Level tracking is the one place where a single call goes to several receivers.
 */
#include "kit/managers/qv_manager.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/system_info.hpp"
#include "kit/config/yorvo_kit_config_dto.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/managers/ui_manager.hpp"
#include "kit/managers/yorvo_kit_host.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/services/qv_frame_rate_service.hpp"
#include "kit/services/qv_localization_service.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/services/qv_offerwall_reward_service.hpp"
#include "kit/services/qv_performance_service.hpp"
#include "kit/services/zgv_bridge.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/managers/yorvo_kit_bridge_callbacks.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {
// The static holds a pointer and not the manager itself, so that ResetInstance can destroy the
// manager and the next Instance() can build a new one. A reference taken before a reset must not
// be used after it.
std::unique_ptr<QVManager>& Slot() {
  static std::unique_ptr<QVManager> instance;
  return instance;
}
}  // namespace

QVManager& QVManager::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new QVManager());
  return *slot;
}

void QVManager::ResetInstance() { Slot().reset(); }

// A default configuration is in place from the start, so code that reads Config() before
// Initialize, such as the bridge's EventTracked, finds an object and not a null pointer.
QVManager::QVManager() : _config(std::make_shared<YorvoKitConfig>()), _zgvBridge(std::make_shared<ZGVBridge>()) {
  // The native side's callbacks need somewhere to land on the main thread from the first call on.
  QVMainThreadDispatcher::Instance();
}

// Only the first call does the work. A second one raises InitCount to 2, logs an error and
// returns, so the configuration of the first call stays. The counter goes up before the arguments
// are looked at, so a call with a null configuration also counts as the one start.
void QVManager::Initialize(std::shared_ptr<YorvoKitConfig> config) {
  ++InitCount;
  if (InitCount > 1) {
    engine::Log::Error("YorvoKit Initialize method has already been called.");
    return;
  }
  if (!config) {
    engine::Log::Error("YorvoKit Initialize was given no configuration; the default one is used.");
    config = std::make_shared<YorvoKitConfig>();
  }
  // A missing key is only a warning; the start goes on and the native side receives the empty key.
  if (config->appKey.empty()) engine::Log::Warning("YorvoKit Initialize: the application key is not set.");
  DebugService::Instance().startInitTimeStamp = QVUtils::currentTimestamp();
  QVMainThreadDispatcher::Instance();
  UIManager::Init();
  // Installed before the callbacks and the native start, so a report that comes in early already
  // finds the game's own configuration.
  _config = std::move(config);
  QVLocalizationService::Instance().InitializeLocalGameMessages();
  _callbacks = std::make_shared<YorvoKitBridgeCallbacks>();
  // Must come before InitIfNeeded, because the native side can begin to report as soon as it has
  // been started.
  _callbacks->Initialize();

  // The start-up message carries the application key: it goes to the native side only, never to a log.
  std::string message = YorvoKitConfigDTO::From(*_config).ToJson().dump();
  QVBridgeManager::Instance().InitIfNeeded(message, QVUtils::GetScriptingDefineSymbols());
}

// Takes the native state number and the progress. An unknown number, or any report after Done,
// changes neither the state nor the progress.
void QVManager::UpdateInitState(int n, float progress) {
  // Done is final: a late or repeated report must not take the kit back.
  if (_initState == EInitState::Done) return;
  const std::optional<EInitState> state = EInitStateFromNative(n);
  if (!state) {
    engine::Log::Warning(fmt::format("[QVManager] ignored an init state report of unknown number {0}", n));
    return;
  }
  InitializedProgress = progress;
  switch (*state) {
    case EInitState::Gdpr:
      _initState = EInitState::Gdpr;
      // Sent with each Gdpr report. The engine's version travels as text in extra1, while the
      // kit's own version in the next event is a number in param1.
      TrackEvent("tarnell_engine", "", 0, 0, 0, engine::SystemInfo::EngineVersion(), "", "");
      TrackEvent("qv_version_tarnell", "", Version, 1, 0, "", "", "");
      break;
    case EInitState::Done:
      // The game waits for Done frame by frame: a failing service must not keep the kit from it.
      try {
        OnYorvoKitInitialized();
      } catch (...) {
        QVUtils::HandleError("[QVManager] OnYorvoKitInitialized exception: " +
                             QVUtils::ExceptionMessage(std::current_exception()));
      }
      // Set between the two steps: the services above start while the kit is not yet Done, and
      // CrossPromo::Init below runs when it is. ShowBanner, for one, does nothing until this line
      // has run.
      _initState = EInitState::Done;
      try {
        // A failure here is reported and leaves the state at Done.
        CrossPromo::Init();
      } catch (...) {
        QVUtils::HandleError("[QVManager] CrossPromo.Init exception: " +
                             QVUtils::ExceptionMessage(std::current_exception()));
      }
      break;
    default: _initState = *state; break;
  }
}

// Starts the frame rate reports, the performance service if it is enabled, and the offerwall
// rewards, in that order. An exception skips the steps after it: if the performance service fails
// to start, the offerwall service is not started either. UpdateInitState catches the exception and
// still moves to Done.
void QVManager::OnYorvoKitInitialized() {
  YorvoKitHost* host = YorvoKitHost::Instance();
  QVFrameRateService::Instance().StartReportRoutine(host);
  const RCRuntimeDTO& runtime = GetRemoteConfig()->runtime;
  // Only the exact value 1 turns the performance service on; 0, 2 or any other number leaves it
  // off.
  if (runtime.fps_tag_enabled == 1) {
    QVPerformanceService::Instance().Start(host, runtime.fps_tag_enabled, runtime.fps_tag_min_rate,
                                           runtime.fps_tag_min_spikes);
  }
  QVOfferwallRewardService::Instance().Start();
  // Reports repeated Initialize calls once, with their number: after three calls the text ends in
  // "called 3 times." Calls made after this point are only logged by Initialize.
  if (InitCount >= 2) {
    TrackEvent("qv_tarnell_exception", "", 0, 0, 0, fmt::format("YorvoKit.init() method was called {0} times.", InitCount),
               "", "");
  }
}

// Hands out a copy of the settings. A remote configuration has to be there already, because the
// pointer is followed without a test; AdsManager::CurrentUiConfig shows the form for callers that
// may come earlier.
YorvoKitGameConfig QVManager::GameConfig() const { return GetRemoteConfig()->game_settings; }

std::shared_ptr<const RemoteConfig> QVManager::GetRemoteConfig() const {
  return RemoteConfigManager::Instance().Config();
}

RuntimeInfo QVManager::GetRuntimeInfo() const {
  std::string json = QVBridgeManager::Instance().GetRuntimeInfo();
  RuntimeInfo info;
  try {
    auto document = QVUtils::ParseJson(json);
    QVJsonReader reader(document);
    info.VisitFields(reader);
  } catch (const std::exception& e) {
    YorvoKitDebug::LogError(std::string("RuntimeInfo message: ") + e.what() + ", stacktrace: " +
                            QVUtils::StackTrace(std::current_exception()));
    // Returns a new empty record and not the local one, which may be half filled when a field in
    // the middle fails to read.
    return {};
  }
  return info;
}

// A request before Done is dropped and not remembered, so the game has to ask again once the kit
// is ready. The parameter has no effect.
void QVManager::ShowBanner(bool /*externalCall*/) {
  if (_initState != EInitState::Done) return;
  if (DebugService::Instance().BannerDisabled.load()) return;
  AdsManager::Instance().ShowBanner();
}

// Neither this question nor the interstitial and rewarded calls below look at the init state,
// unlike ShowBanner.
bool QVManager::IsInterstitialAvailable(const std::string& place, int countdown) {
  return AdsManager::Instance().IsInterstitialAvailable(place, countdown);
}

bool QVManager::IsRewardedAvailable(const std::string& place) { return AdsManager::Instance().IsRewardedAvailable(place); }

bool QVManager::ShowInterstitial(const std::string& place, Action closeCallback, Action showCallback) {
  return AdsManager::Instance().ShowInterstitial(place, std::move(closeCallback), std::move(showCallback));
}

void QVManager::ShowRewarded(const std::string& place, std::function<void(bool)> callback) {
  AdsManager::Instance().ShowRewarded(place, std::move(callback));
}

// Takes one of three routes. Under the debug switch both callbacks run at once, show before close,
// and the answer is true. With the popup setting at any value but 0, the countdown popup comes
// before the ad. With the setting at 0 the ad is shown directly and the countdown is not used: a
// countdown of 5 then means no wait at all.
bool QVManager::ShowInterstitialWithPopup(const std::string& place, int countdown, Action showCallback,
                                          Action closeCallback) {
  if (DebugService::Instance().InterstitialDisabled.load()) {
    if (showCallback) showCallback();
    if (closeCallback) closeCallback();
    return true;
  }
  if (GetRemoteConfig()->ads_settings.qv_interstitial_popup_enabled != 0) {
    return AdsManager::Instance().ShowInterstitialWithTimerPopUp(place, countdown, std::move(showCallback),
                                                                 std::move(closeCallback));
  }
  // ShowInterstitial takes the close callback first, the reverse of this method's order. Both have
  // the same type, so the compiler would not notice a swap.
  return AdsManager::Instance().ShowInterstitial(place, std::move(closeCallback), std::move(showCallback));
}

bool QVManager::ShowInterstitialOrRewarded(const std::string& place, int countdown,
                                           std::function<void(int)> stateCallback, Action closeCallback) {
  return AdsManager::Instance().ShowInterstitialOrRewarded(place, countdown, std::move(stateCallback),
                                                           std::move(closeCallback));
}

// Tells the native side, then opens a frame rate tag and a performance segment under the same tag.
// TrackLevelCompleted closes both by the tag it is given, so the game has to pass the same text to
// both methods.
void QVManager::TrackLevelStarted(const std::string& tag, int level, std::int64_t score, const std::string& extra1,
                                  int number, const std::string& extra2, const std::string& context) {
  QVBridgeManager::Instance().TrackLevelStarted(level, score, number, extra1, extra2, tag, context);
  QVFrameRateService::Instance().StartTag(tag);
  QVPerformanceService::Instance().StartSegment(tag);
}

void QVManager::TrackLevelCompleted(const std::string& tag, int level, std::int64_t score, const std::string& extra1,
                                    int number, const std::string& extra2, const std::string& context) {
  QVBridgeManager::Instance().TrackLevelCompleted(level, score, number, extra1, extra2, tag, context);
  QVFrameRateService::Instance().EndTag(tag);
  QVPerformanceService::Instance().EndSegment(tag);
}

void QVManager::TrackEvent(const std::string& name, const std::string& tag, std::int64_t param1, std::int64_t param2,
                           std::int64_t param3, const std::string& extra1, const std::string& extra2,
                           const std::string& context) {
  // The native event has four numbers and this method takes three, so the fourth is sent as 0. The
  // tag moves from second place to near the end.
  QVBridgeManager::Instance().TrackEvent(name, param1, param2, param3, 0, extra1, extra2, tag, context);
}

// Takes the same path as TrackEvent, with zeros and empty texts for the rest; neither of them
// checks the init state.
void QVManager::TrackEventWithoutInit(const std::string& name, const std::string& extra1) {
  QVBridgeManager::Instance().TrackEvent(name, 0, 0, 0, 0, extra1, "", "", "");
}

// The screen goes out as extra1 and the element as extra2, with an empty tag: TrackClick("shop",
// "buy", 3, "") becomes the event "qv_click" with param1 3, extra1 "shop" and extra2 "buy".
void QVManager::TrackClick(const std::string& screen, const std::string& element, std::int64_t param1,
                           const std::string& context) {
  QVBridgeManager::Instance().TrackEvent("qv_click", param1, 0, 0, 0, screen, element, "", context);
}

void QVManager::TrackApplicationLoaded() { QVBridgeManager::Instance().TrackApplicationLoaded(); }

// Of the calls from here to IsYorvoAuthLoggedIn, those with a result hold the caller until the
// main thread has answered; those without one may return before the native call has run.
bool QVManager::ShowCustomRateAppPopup(int rate) { return QVBridgeManager::Instance().ShowCustomRateAppPopup(rate); }
bool QVManager::IsRateAppPopupShown() { return QVBridgeManager::Instance().GetRateAppStatus(); }
void QVManager::RevokeGdprConsent() { QVBridgeManager::Instance().RevokeGdprConsent(); }
bool QVManager::IsGdprApplicable() { return QVBridgeManager::Instance().IsGdprApplicable(); }
std::string QVManager::OpenSupportPage(const std::string& extra) { return QVBridgeManager::Instance().OpenSupportPage(extra); }
void QVManager::YorvoAuthLogin() { QVBridgeManager::Instance().YorvoLogin(); }
void QVManager::YorvoAuthProfile() { QVBridgeManager::Instance().OpenYorvoProfile(); }
bool QVManager::IsYorvoAuthLoggedIn() { return QVBridgeManager::Instance().IsUserLoggedIn(); }

std::string QVManager::GetLocalizedString(const std::string& code, const std::string& val1, const std::string& val2,
                                          const std::string& val3, const std::string& val4, const std::string& val5) {
  return QVLocalizationService::Instance().GetLocalizedMessage(code, val1, val2, val3, val4, val5);
}

}  // namespace YorvoKitInternal
