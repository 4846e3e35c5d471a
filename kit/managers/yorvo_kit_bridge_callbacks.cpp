/*
 * Receives named calls from the Java side and turns them into kit work on the main thread. The
 * constructor binds each Java method name to a handler that unpacks the arguments by position, and
 * Initialize then hands the object to the bridge manager. A handler logs the call where it
 * arrives, then passes a lambda to QVThreadService::RunOnMainThread. There the lambda raises an
 * event on the kit configuration, calls a manager or service, or just logs. No results go back to
 * Java: the bound methods return an empty value.
 */
#include "kit/managers/yorvo_kit_bridge_callbacks.hpp"

#include <optional>

#include <fmt/format.h>

#include "engine/storage/files.hpp"
#include "kit/records/ad_info.hpp"
#include "kit/records/ad_revenue_info.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/services/qv_localization_service.hpp"
#include "kit/services/qv_offerwall_reward_service.hpp"
#include "kit/services/qv_thread_service.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {

using engine::JavaArgs;
using engine::JavaValue;

// Looks the configuration up on each call, so an event goes to the listeners of whichever
// configuration is current when the lambda runs. QVManager is main thread only, so call this from
// inside the RunOnMainThread lambdas, not from the handler body around them.
YorvoKitConfig& Config() { return *QVManager::Instance().Config(); }

// Reads a record from the native side's JSON, throwing the reader's failure (the callers report it
// in their own words).
template <class T>
T Parse(const std::string& json) {
  // T must be default-constructible and have VisitFields, through which the record itself names
  // the fields to read. The value is returned only if nothing threw, so a caller does not see a
  // half-read record.
  T value;
  auto document = QVUtils::ParseJson(json);
  QVJsonReader reader(document);
  value.VisitFields(reader);
  return value;
}

}  // namespace

YorvoKitBridgeCallbacks::YorvoKitBridgeCallbacks() : engine::JavaProxy(kInterface) {
  // Adapts handlers that return nothing to the JavaValue result DefineMethod expects. The handler
  // is copied into the stored lambda because the parameter is gone once define returns. The
  // handlers hold a plain this pointer, so they are valid only while this object lives.
  auto define = [this](const char* name, auto handler) {
    DefineMethod(name, [handler](const JavaArgs& a) {
      handler(a);
      return JavaValue();
    });
  };
  // The name must match the Java method exactly, and the indexes and types must follow its
  // parameter order. A change on either side has to be made on both.
  define("onAdShown", [this](const JavaArgs& a) {
    OnAdShown(a.Get<std::string>(0), a.Get<std::string>(1), a.Get<std::string>(2), a.Get<std::string>(3));
  });
  define("onAdRevenuePaid", [this](const JavaArgs& a) { OnAdRevenuePaid(a.Get<std::string>(0), a.Get<std::string>(1)); });
  define("onAdDisplayed", [this](const JavaArgs& a) { OnAdDisplayed(a.Get<std::string>(0), a.Get<std::string>(1)); });
  // Java's call with (5, 0.6) reads 5 at index 0 as a 32-bit integer and 0.6 at index 1 as a
  // float, then runs OnInitStateChanged(5, 0.6f).
  define("onInitStateChanged", [this](const JavaArgs& a) { OnInitStateChanged(a.Get<std::int32_t>(0), a.Get<float>(1)); });
  define("onNotificationTokenReceived", [this](const JavaArgs& a) { OnNotificationTokenReceived(a.Get<std::string>(0)); });
  define("onRemoteConfigUpdated", [this](const JavaArgs& a) { OnRemoteConfigUpdated(a.Get<std::string>(0)); });
  define("onInterstitialClosed", [this](const JavaArgs&) { OnInterstitialClosed(); });
  define("onRewardedClosed", [this](const JavaArgs& a) { OnRewardedClosed(a.Get<bool>(0)); });
  define("onYorvoCatalogueShown", [this](const JavaArgs& a) { OnYorvoCatalogueShown(a.Get<std::string>(0)); });
  define("onLocalizationsUpdated", [this](const JavaArgs& a) { OnLocalizationsUpdated(a.Get<std::string>(0)); });
  define("onDeepLinkReceived", [this](const JavaArgs& a) { OnDeepLinkReceived(a.Get<std::string>(0)); });
  define("onSupportResult", [this](const JavaArgs& a) { OnSupportResult(a.Get<bool>(0)); });
  define("onOfferwallRewardReceived", [this](const JavaArgs& a) { OnOfferwallRewardReceived(a.Get<std::string>(0)); });
  define("openTarnellDebugMenu", [this](const JavaArgs&) { OpenTarnellDebugMenu(); });
  define("onBannerShown", [this](const JavaArgs&) { OnBannerShown(); });
  define("onLogInStateChanged", [this](const JavaArgs& a) { OnLogInStateChanged(a.Get<bool>(0)); });
  define("onRewardInsteadInterstitialUiStart", [this](const JavaArgs& a) {
    OnRewardInsteadInterstitialUiStart(a.Get<std::int32_t>(0), a.Get<std::int32_t>(1), a.Get<std::string>(2));
  });
  define("onRewardInsteadInterstitialReceived",
         [this](const JavaArgs& a) { OnRewardInsteadInterstitialReceived(a.Get<std::string>(0)); });
}

void YorvoKitBridgeCallbacks::Initialize() {
  YorvoKitDebug::Log(std::string(kTag) + " Initialize");
  // Kept out of the constructor because shared_from_this needs a shared_ptr that already owns the
  // object; during construction there is none and it would throw. The cast shares that same
  // ownership with the bridge manager instead of starting a second count.
  QVBridgeManager::Instance().SetCallback(std::static_pointer_cast<engine::JavaProxy>(shared_from_this()));
}

void YorvoKitBridgeCallbacks::OnAdShown(const std::string& type, const std::string& time, const std::string& network,
                                        const std::string& creativeId) {
  YorvoKitDebug::Log(fmt::format("{0} OnAdShown({1}, {2}, {3}, {4})", kTag, type, time, network, creativeId));
  // The capture by value copies the strings. The parameters refer to temporaries made for the Java
  // call, so a capture by reference would dangle if the lambda ran after the call returned. The
  // other handlers with arguments depend on the same copying.
  QVThreadService::RunOnMainThread(
      [=] { DebugService::Instance().AddShownAd(type, time, network, creativeId); });
}

void YorvoKitBridgeCallbacks::OnAdRevenuePaid(const std::string& type, const std::string& json) {
  YorvoKitDebug::Log(fmt::format("{0} OnAdRevenuePaid({1}, {2})", kTag, type, json));
  QVThreadService::RunOnMainThread([=] {
    // A call with either text empty is dropped with no error report; it shows only in the log line
    // above. A text such as "{}" is not empty and goes on to the parser.
    if (type.empty() || json.empty()) return;
    AdRevenueInfo info;
    try {
      info = Parse<AdRevenueInfo>(json);
    } catch (const std::exception& e) {
      QVUtils::HandleError(std::string(kTag) + " OnAdRevenuePaid. " +
                           fmt::format("Failed to parse AdRevenueInfo {0} with exception: {1}", json, e.what()));
      return;
    }
    // Raised outside the try block, so an exception from a listener is not reported as a parse
    // failure.
    Config().adRevenuePaid.Invoke(type, info);
  });
}

// Takes the same path as OnAdRevenuePaid, with AdInfo as the record: a text that does not parse is
// reported and adDisplayed is not raised.
void YorvoKitBridgeCallbacks::OnAdDisplayed(const std::string& type, const std::string& json) {
  YorvoKitDebug::Log(fmt::format("{0} OnAdDisplayed({1}, {2})", kTag, type, json));
  QVThreadService::RunOnMainThread([=] {
    if (type.empty() || json.empty()) return;
    AdInfo info;
    try {
      info = Parse<AdInfo>(json);
    } catch (const std::exception& e) {
      QVUtils::HandleError(std::string(kTag) + " OnAdDisplayed. " +
                           fmt::format("Failed to parse AdInfo {0} with exception: {1}", json, e.what()));
      return;
    }
    Config().adDisplayed.Invoke(type, info);
  });
}

void YorvoKitBridgeCallbacks::OnInitStateChanged(int state, float progress) {
  YorvoKitDebug::Log(fmt::format("{0} OnInitStateChanged({1}, {2})", kTag, state, progress));
  // UpdateInitState drops states that come after Done, so a late or repeated report needs no check
  // here.
  QVThreadService::RunOnMainThread([=] { QVManager::Instance().UpdateInitState(state, progress); });
}

void YorvoKitBridgeCallbacks::OnNotificationTokenReceived(const std::string& token) {
  YorvoKitDebug::Log(fmt::format("{0} OnNotificationTokenReceived({1})", kTag, token));
  QVThreadService::RunOnMainThread([=] {
    // An empty token is logged but does not reach the listeners.
    if (!token.empty()) Config().notificationTokenReceived.Invoke(token);
  });
}

// Java delivers a file path, not the configuration text. The file is read inside the main-thread
// lambda, so it must still exist when that runs, and a large file takes main-thread time.
void YorvoKitBridgeCallbacks::OnRemoteConfigUpdated(const std::string& path) {
  YorvoKitDebug::Log(fmt::format("{0} OnRemoteConfigUpdated({1})", kTag, path));
  QVThreadService::RunOnMainThread([=] {
    std::optional<std::string> text;
    if (!path.empty()) text = engine::Files::ReadAllText(path);
    // Tests whether a text was obtained, not whether it has content. An empty path skips the read
    // and ends here with the current configuration untouched; an empty text that was read goes on
    // to ConfigInitialized, which refuses it.
    if (!text) {
      YorvoKitDebug::LogError("[OnRemoteConfigUpdated] file not found " + path);
      return;
    }
    RemoteConfigManager::Instance().ConfigInitialized(*text);
  });
}

void YorvoKitBridgeCallbacks::OnInterstitialClosed() {
  YorvoKitDebug::Log(std::string(kTag) + " OnInterstitialClosed()");
  // The Java call carries no arguments, so nothing here tells AdsManager which interstitial
  // closed.
  QVThreadService::RunOnMainThread([] { AdsManager::Instance().OnInterstitialClosed(); });
}

void YorvoKitBridgeCallbacks::OnRewardedClosed(bool rewarded) {
  YorvoKitDebug::Log(fmt::format("{0} OnRewardedClosed({1})", kTag, QVUtils::BoolText(rewarded)));
  QVThreadService::RunOnMainThread([=] { AdsManager::Instance().OnRewardedClosed(rewarded); });
}

void YorvoKitBridgeCallbacks::OnYorvoCatalogueShown(const std::string& placement) {
  YorvoKitDebug::Log(fmt::format("{0} OnYorvoCatalogueShown({1})", kTag, placement));
  // The placement goes only to the kit log, once on arrival and again from the main thread; no
  // event is raised.
  QVThreadService::RunOnMainThread([=] { YorvoKitDebug::Log("[YorvoCatalogue] shown: " + placement); });
}

void YorvoKitBridgeCallbacks::OnLocalizationsUpdated(const std::string& json) {
  // Logs the length alone, unlike OnOfferwallRewardReceived, which writes its whole JSON text to
  // the log.
  YorvoKitDebug::Log(fmt::format("{0} OnLocalizationsUpdated({1} characters)", kTag, json.size()));
  QVThreadService::RunOnMainThread([=] { QVLocalizationService::Instance().SetRemoteLocalizations(json); });
}

void YorvoKitBridgeCallbacks::OnDeepLinkReceived(const std::string& link) {
  YorvoKitDebug::Log(fmt::format("{0} OnDeepLinkReceived({1})", kTag, link));
  // The link is passed on as delivered; unlike a notification token, an empty one still raises the
  // event.
  QVThreadService::RunOnMainThread([=] { Config().onDeepLinkReceived.Invoke(link); });
}

void YorvoKitBridgeCallbacks::OnSupportResult(bool result) {
  YorvoKitDebug::Log(fmt::format("{0} OnSupportResult({1})", kTag, QVUtils::BoolText(result)));
  QVThreadService::RunOnMainThread([=] { Config().onSupportRequestSubmitted.Invoke(result); });
}

void YorvoKitBridgeCallbacks::OnOfferwallRewardReceived(const std::string& json) {
  YorvoKitDebug::Log(fmt::format("{0} OnOfferwallRewardReceived({1})", kTag, json));
  // The JSON is neither parsed nor checked for emptiness here, so AddReward must cope with
  // whatever text Java sent.
  QVThreadService::RunOnMainThread([=] { QVOfferwallRewardService::Instance().AddReward(json); });
}

void YorvoKitBridgeCallbacks::OpenTarnellDebugMenu() {
  YorvoKitDebug::Log(std::string(kTag) + " OpenTarnellDebugMenu()");
  QVThreadService::RunOnMainThread([] { DebugService::Instance().OpenDebugMenu(); });
}

void YorvoKitBridgeCallbacks::OnBannerShown() {
  YorvoKitDebug::Log(std::string(kTag) + " OnBannerShown()");
  QVThreadService::RunOnMainThread([] { Config().onBannerDisplayStarted.Invoke(); });
}

void YorvoKitBridgeCallbacks::OnLogInStateChanged(bool loggedIn) {
  YorvoKitDebug::Log(fmt::format("{0} OnLogInStateChanged({1})", kTag, QVUtils::BoolText(loggedIn)));
  QVThreadService::RunOnMainThread([=] { Config().onLogInStateChanged.Invoke(loggedIn); });
}

// The type and duration are forwarded as raw integers and the reward as unparsed JSON. Nothing is
// remembered here for the later OnRewardInsteadInterstitialReceived call, which brings its own
// reward JSON.
void YorvoKitBridgeCallbacks::OnRewardInsteadInterstitialUiStart(int type, int duration,
                                                                 const std::string& rewardJson) {
  YorvoKitDebug::Log(fmt::format("{0} OnRewardInsteadInterstitialUiStart({1}, {2}, {3})", kTag, type, duration,
                                 rewardJson));
  QVThreadService::RunOnMainThread(
      [=] { AdsManager::Instance().OnRewardInsteadInterstitialUiStart(type, duration, rewardJson); });
}

void YorvoKitBridgeCallbacks::OnRewardInsteadInterstitialReceived(const std::string& rewardJson) {
  YorvoKitDebug::Log(fmt::format("{0} OnRewardInsteadInterstitialReceived({1})", kTag, rewardJson));
  QVThreadService::RunOnMainThread([=] { AdsManager::Instance().OnRewardInsteadInterstitialReceived(rewardJson); });
}

}  // namespace YorvoKitInternal
