/*
 * Passes each static call on to the one QVManager instance and gives its answer back unchanged,
 * keeping no state here. The shorter tracking calls fill the manager's longer parameter lists with
 * zeros and empty strings, so the position of each argument matters. Callbacks and the start-up
 * configuration are taken by value and moved on, which hands over what they hold without a second
 * copy.
 */
#include "kit/yorvo_kit.hpp"

#include "kit/managers/qv_manager.hpp"

using YorvoKitInternal::QVManager;

YorvoKitGameConfig YorvoKit::gameConfig() { return QVManager::Instance().GameConfig(); }
bool YorvoKit::isInitialized() { return QVManager::Instance().IsInitialized(); }
void YorvoKit::init(std::shared_ptr<YorvoKitInternal::YorvoKitConfig> config) {
  QVManager::Instance().Initialize(std::move(config));
}
// The function shares its name with the type, so the return type is written with its namespace. It
// passes on a reference to the shared pointer; a caller that wants to keep the bridge alive copies
// it.
const std::shared_ptr<YorvoKitInternal::ZGVBridge>& YorvoKit::ZGVBridge() { return QVManager::Instance().GetZGVBridge(); }

void YorvoKit::showBanner() { QVManager::Instance().ShowBanner(true); }

bool YorvoKit::isInterstitialAvailable(const std::string& place, int countdown) {
  return QVManager::Instance().IsInterstitialAvailable(place, countdown);
}
bool YorvoKit::isRewardedAvailable(const std::string& place) { return QVManager::Instance().IsRewardedAvailable(place); }
// Makes the same manager call as isRewardedAvailable, so the two names follow the same rule for a
// place.
bool YorvoKit::isRewardedPlacementAvailable(const std::string& place) {
  return QVManager::Instance().IsRewardedAvailable(place);
}

bool YorvoKit::showInterstitial(const std::string& place, std::function<void()> onCloseCallback) {
  return QVManager::Instance().ShowInterstitial(place, std::move(onCloseCallback));
}
bool YorvoKit::showInterstitialWithPopup(const std::string& place, int countdown, std::function<void()> onShowCallback,
                                         std::function<void()> onCloseCallback) {
  return QVManager::Instance().ShowInterstitialWithPopup(place, countdown, std::move(onShowCallback),
                                                         std::move(onCloseCallback));
}
bool YorvoKit::showInterstitialOrRewarded(const std::string& place, int countdown,
                                          std::function<void(int)> onStateCallback,
                                          std::function<void()> onCloseCallback) {
  // The number given to onStateCallback comes from the manager as it is; nothing is translated on
  // the way.
  return QVManager::Instance().ShowInterstitialOrRewarded(place, countdown, std::move(onStateCallback),
                                                          std::move(onCloseCallback));
}
// Unlike the interstitial calls this one returns nothing, so the bool in the callback is how the
// game learns the outcome.
void YorvoKit::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback) {
  QVManager::Instance().ShowRewarded(place, std::move(onCloseCallback));
}

bool YorvoKit::showCustomRateAppPopup(int rate) { return QVManager::Instance().ShowCustomRateAppPopup(rate); }
bool YorvoKit::IsRateAppPopupShown() { return QVManager::Instance().IsRateAppPopupShown(); }

void YorvoKit::trackLevelStarted(const std::string& tag, int level) {
  // The third argument is the score, sent as 0 at a start: tag "a" and level 7 go out as "a", 7,
  // 0, "", 0, "", "".
  QVManager::Instance().TrackLevelStarted(tag, level, 0, "", 0, "", "");
}
void YorvoKit::trackLevelCompleted(const std::string& tag, int level, std::int64_t score) {
  // Keeps the argument order of the start call, with the real score in third place.
  QVManager::Instance().TrackLevelCompleted(tag, level, score, "", 0, "", "");
}
void YorvoKit::trackEvent(const std::string& eventName, std::int64_t eventParam1) {
  // An empty text stands between the event name and the first number; eventParam1 comes after it
  // and the other two numbers are 0.
  QVManager::Instance().TrackEvent(eventName, "", eventParam1, 0, 0, "", "", "");
}
void YorvoKit::trackEventWithoutInit(const std::string& eventName, const std::string& extra) {
  QVManager::Instance().TrackEventWithoutInit(eventName, extra);
}
void YorvoKit::trackClick(const std::string& screen, const std::string& element, int param1,
                          const std::string& context) {
  QVManager::Instance().TrackClick(screen, element, param1, context);
}
void YorvoKit::trackClick(const std::string& screen, const std::string& element, const std::string& context) {
  // Sends 0 for the number left out, so this click cannot be told from one tracked with param1
  // equal to 0.
  QVManager::Instance().TrackClick(screen, element, 0, context);
}
void YorvoKit::trackApplicationLoaded() { QVManager::Instance().TrackApplicationLoaded(); }

void YorvoKit::revokeGdprConsent() { QVManager::Instance().RevokeGdprConsent(); }
std::optional<bool> YorvoKit::isGdprApplicable() { return QVManager::Instance().IsGdprApplicable(); }
std::string YorvoKit::OpenSupportPage(const std::string& extra) { return QVManager::Instance().OpenSupportPage(extra); }
