/*
 * Turns the kit's calls into static calls on the native Java class, chosen by method name. Native
 * packs the name and the arguments into a function object; Post hands it to the main thread and
 * returns, while Wait hands it over and brings back the result. The interstitial availability
 * question bypasses both and runs on the caller's thread. The class keeps no state of its own, so
 * the order of calls matters only to the native side.
 */
#include "kit/managers/qv_bridge_manager.hpp"

#include <fmt/format.h>

#include "engine/bridge/java_class.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/services/qv_thread_service.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {

// A new handle is made for each call, so the main thread and a thread asking for interstitial
// availability do not share one.
engine::JavaClass Bridge() { return engine::JavaClass(QVBridgeManager::kBridgeClass); }

// The arguments are taken by value, so a std::string passed by reference is copied into the
// function object and outlives the caller. The method name is kept as a bare pointer and therefore
// has to be a string literal. The result is a std::function and not a lambda, because Wait deduces
// its result type from it.
template <class R = void, class... A>
std::function<R()> Native(const char* method, A... args) {
  return [method, args...]() -> R { return Bridge().CallStatic<R>(method, args...); };
}

void Post(std::function<void()> call) { QVThreadService::RunOnMainThread(std::move(call)); }

template <class R>
R Wait(std::function<R()> call) {
  return QVThreadService::RunOnMainThreadWithResult<R>(std::move(call));
}

}  // namespace

QVBridgeManager& QVBridgeManager::Instance() {
  static QVBridgeManager instance;
  return instance;
}

void QVBridgeManager::InitIfNeeded(const std::string& startupJson, const std::string& platformDefines) {
  Post(Native("initIfNeeded", startupJson, platformDefines));
}

void QVBridgeManager::SetCallback(std::shared_ptr<engine::JavaProxy> callback) {
  // The queued call holds a share of the proxy, so the proxy lives at least until the call has
  // run.
  Post([callback = std::move(callback)] { Bridge().CallStatic("setCallback", callback); });
}

void QVBridgeManager::ShowBanner() { Post(Native("showBanner")); }

bool QVBridgeManager::IsInterstitialAvailable(const std::string& place, int countdown) {
  try {
    return Bridge().CallStatic<bool>("isInterstitialAvailable", place, countdown);
  } catch (...) {
    // This call does not pass through Wait, so its failures are caught here. They are reported,
    // and the caller gets a plain no instead of an exception on its own thread.
    QVThreadService::HandleError("[IsInterstitialAvailable] exception: " +
                                 QVUtils::ExceptionMessage(std::current_exception()));
    return false;
  }
}

bool QVBridgeManager::ShowInterstitial(const std::string& place, int countdown) {
  return Wait(Native<bool>("showInterstitial", place, countdown));
}

// Unlike the interstitial question this one waits for the main thread, so a caller on another
// thread is held until it has run.
bool QVBridgeManager::IsRewardedAvailable(const std::string& place) {
  return Wait(Native<bool>("isRewardedAvailable", place));
}

bool QVBridgeManager::ShowRewarded(const std::string& place) { return Wait(Native<bool>("showRewarded", place)); }

bool QVBridgeManager::ShowRewardInsteadInterstitial(const std::string& place, int countdown) {
  return Wait(Native<bool>("showRewardInsteadInterstitial", place, countdown));
}

void QVBridgeManager::HandleRewardInsteadInterstitialAction(QVRiiAction action) {
  Post(Native("handleRewardInsteadInterstitialAction", static_cast<int>(action)));
}

void QVBridgeManager::TrackEvent(const std::string& name, std::int64_t param1, std::int64_t param2,
                                 std::int64_t param3, std::int64_t param4, const std::string& extra1,
                                 const std::string& extra2, const std::string& tag, const std::string& context) {
  // Everything is captured by copy, because the call may run after the caller has returned and its
  // strings are gone.
  Post([=, this] {
    // An ordered object keeps the keys in the order written here, from param1 to context; the
    // library's plain json type would sort them by name. The event's name is not among them and
    // reaches the listener as a separate argument.
    nlohmann::ordered_json parameters = {{"param1", param1}, {"param2", param2}, {"param3", param3},
                                         {"param4", param4}, {"extra1", extra1}, {"extra2", extra2},
                                         {"tag", tag},       {"context", context}};
    // The listener hears the event before the native side does. EventTracked lets no exception
    // out, so a failing listener cannot keep the event from being sent.
    EventTracked(name, parameters);
    Bridge().CallStatic("trackEvent", name, param1, param2, param3, param4, extra1, extra2, tag, context);
  });
}

// Goes straight to the native method, so the configuration's eventTracked does not hear of level
// starts; the same holds for level completions below. The tag comes near the end here, while
// QVManager takes it first.
void QVBridgeManager::TrackLevelStarted(int level, std::int64_t score, int number, const std::string& extra1,
                                        const std::string& extra2, const std::string& tag,
                                        const std::string& context) {
  Post(Native("trackLevelStarted", level, score, number, extra1, extra2, tag, context));
}

void QVBridgeManager::TrackLevelCompleted(int level, std::int64_t score, int number, const std::string& extra1,
                                          const std::string& extra2, const std::string& tag,
                                          const std::string& context) {
  Post(Native("trackLevelCompleted", level, score, number, extra1, extra2, tag, context));
}

void QVBridgeManager::TrackApplicationLoaded() { Post(Native("trackApplicationLoaded")); }

bool QVBridgeManager::ShowCustomRateAppPopup(int rate) { return Wait(Native<bool>("showCustomRateAppPopup", rate)); }
bool QVBridgeManager::GetRateAppStatus() { return Wait(Native<bool>("getRateAppStatus")); }
void QVBridgeManager::RevokeGdprConsent() { Post(Native("revokeGdprConsent")); }
bool QVBridgeManager::IsGdprApplicable() { return Wait(Native<bool>("isGdprApplicable")); }

std::string QVBridgeManager::OpenSupportPage(const std::string& extra) {
  return Wait(Native<std::string>("openSupportPage", extra));
}

void QVBridgeManager::SetExternalData(const std::string& name, const std::string& json) {
  Post(Native("setExternalData", name, json));
}

bool QVBridgeManager::IsAdsDisabled() { return Wait(Native<bool>("isAdsDisabled")); }

void QVBridgeManager::ShowYorvoCatalogue(const std::string& placement, const std::string& catalogueParameters) {
  Post(Native("showYorvoCatalogue", placement, catalogueParameters));
}

void QVBridgeManager::TrackYorvoCatalogueOffer(const std::string& source) {
  Post(Native("trackYorvoCatalogueOffer", source));
}

bool QVBridgeManager::IsInPlayAvailable() { return Wait(Native<bool>("isInPlayAvailable")); }

bool QVBridgeManager::ShowInPlay(int x, int y, int width, int height) {
  return Wait(Native<bool>("showInPlay", x, y, width, height));
}

void QVBridgeManager::HideInPlay() { Post(Native("hideInPlay")); }

InPlayRevenueData QVBridgeManager::GetBestLoadedInPlayAd() {
  std::string json = Wait(Native<std::string>("getBestLoadedInPlayAd"));
  InPlayRevenueData data;
  // The result of the parse is not needed: the record is default-built, and that is what the
  // caller gets when nothing could be read.
  QVUtils::TryDeserializeJson(json, data);
  return data;
}

bool QVBridgeManager::IsUserLoggedIn() { return Wait(Native<bool>("isUserLoggedIn")); }
void QVBridgeManager::YorvoLogin() { Post(Native("yorvoLogin")); }
void QVBridgeManager::OpenYorvoProfile() { Post(Native("openYorvoProfile")); }
std::string QVBridgeManager::GetRuntimeInfo() { return Wait(Native<std::string>("getRuntimeInfo")); }

bool QVBridgeManager::IsAppInstalled(const std::string&) {
  // The fixed answer still takes the route through the main thread, like the other questions. The
  // lambda is wrapped by hand because Wait cannot deduce its result type from a bare lambda.
  return Wait(std::function<bool()>([] { return false; }));
}

void QVBridgeManager::DebugConsoleLog(const std::string& line, const std::string& levelName) {
  Post(Native("debugConsoleLog", line, levelName));
}

void QVBridgeManager::EventTracked(const std::string& name, const nlohmann::ordered_json& parameters) {
  try {
    // Reads the configuration at the moment of the event, so events sent before Initialize go to
    // the default configuration that QVManager is built with.
    QVManager::Instance().Config()->eventTracked.Invoke(name, parameters);
  } catch (...) {
    YorvoKitDebug::LogWarning(fmt::format("[QVBridgeManager] EventTracked callback exception: {0}",
                                          QVUtils::ExceptionMessage(std::current_exception())));
  }
}

}  // namespace YorvoKitInternal
