/*
 * Runs a countdown on a single popup and then asks for the interstitial of its place. ShowPopup
 * stores the place and the close callback and starts the clock, Update counts it down, and
 * HidePopUp ends it either at zero or early on a caller's request. The callback is passed on to
 * the interstitial, or run directly when the hide is forced or no interstitial can show.
 */
#include "kit/popups/yorvo_kit_interstitial_circle_popup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

engine::Handle<YorvoKitInterstitialCirclePopup> YorvoKitInterstitialCirclePopup::_instance;
std::string YorvoKitInterstitialCirclePopup::_place;

YorvoKitInterstitialCirclePopup* YorvoKitInterstitialCirclePopup::GetInstance() {
  if (auto* live = _instance.Get()) return live;
  auto* popup = QVUtils::FindComponentOnRootObjects<YorvoKitInterstitialCirclePopup>();
  if (!popup) {
    auto assets = YorvoKitAssets::Instance();
    // A missing registry or an unset template both end in the same logged failure below.
    engine::GameObject* go = assets && assets->interstitialCirclePopup ? engine::Instantiate(assets->interstitialCirclePopup) : nullptr;
    popup = go ? go->GetComponent<YorvoKitInterstitialCirclePopup>() : nullptr;
    if (!popup) {
      // The template was instantiated but lacks this component, so the useless copy is removed
      // before giving up.
      if (go) go->GetWorld().Destroy(go);
      YorvoKitDebug::LogError("Interstitial countdown popup prefab is not configured.");
      return nullptr;
    }
    go->SetName(kObjectName);
    QVUtils::SetupCanvas(go->GetComponent<engine::Canvas>());
    go->GetWorld().DontDestroyOnLoad(go);
    // Hidden until ShowPopup activates it. A popup found in the scene skips this whole setup and
    // is only remembered.
    go->SetActive(false);
  }
  _instance = engine::Handle<YorvoKitInterstitialCirclePopup>(popup);
  return popup;
}

void YorvoKitInterstitialCirclePopup::ResetInstance() {
  _instance = engine::Handle<YorvoKitInterstitialCirclePopup>();
  _place.clear();
}

bool YorvoKitInterstitialCirclePopup::ShowPopup(const std::string& place, Action interstitialCloseCallback, int countdown) {
  auto& bridge = QVBridgeManager::Instance();
  if (isShowing) {
    // The skip event carries both places: the one refused now and the one already counting down.
    bridge.TrackEvent("qv_interstitial_popup_skip", 0, 0, 0, 0, place, _place, "", "");
    return false;
  }
  _interstitialCloseCallback = std::move(interstitialCloseCallback);
  _place = place;
  // A countdown of zero or less means the remote config's delay. If that is zero too, the first
  // counted Update ends the popup.
  int seconds = countdown > 0 ? countdown : QVManager::Instance().GetRemoteConfig()->ads_settings.qv_interstitial_popup_delay;
  _duration = static_cast<float>(seconds);
  _remainingTime = _duration;
  bridge.TrackEvent("qv_interstitial_popup_show", 0, countdown, 0, 0, place, "", "", "");
  GetGameObject().SetActive(true);
  isShowing = true;
  _isPaused = false;
  _shouldSkipUpdate = false;
  Refresh();
  return true;
}

void YorvoKitInterstitialCirclePopup::Refresh() {
  float left = std::max(_remainingTime, 0.0f);
  if (auto* bar = progressBar.Get()) bar->SetFillAmount(_duration > 0.0f ? left / _duration : 0.0f);
  // Rounded up, so 2.1 seconds left reads 3 and the label reaches 0 only when the time is over.
  if (auto* text = timerText.Get()) text->SetText(std::to_string(static_cast<long long>(std::ceil(left))));
}

void YorvoKitInterstitialCirclePopup::Update() {
  if (!isShowing || _isPaused) return;
  // The first frame after a pause is not counted, since its real-time delta can include the time
  // spent paused and would end the countdown at once.
  if (_shouldSkipUpdate) {
    _shouldSkipUpdate = false;
    return;
  }
  _remainingTime -= engine::Time::UnscaledDeltaTime();
  if (_remainingTime <= 0.0f) {
    _remainingTime = 0.0f;
    // Draws the empty circle and the 0 before the popup closes.
    Refresh();
    HidePopUp("qv_interstitial_popup_hide", false);
    return;
  }
  Refresh();
}

// Ends the countdown. With force the callback runs at once and no interstitial is requested;
// otherwise the interstitial of the stored place follows.
void YorvoKitInterstitialCirclePopup::HidePopUp(const std::string& eventName, bool force, const std::string& rewardedPlace) {
  isShowing = false;
  // A local copy, because a callback that starts a new countdown would overwrite the static place.
  std::string place = _place;
  QVBridgeManager::Instance().TrackEvent(eventName, 0, 0, 0, 0, place,
                                         rewardedPlace.empty() ? std::string() : "rewarded_placement: " + rewardedPlace, "", "");
  // Emptied before anything is called, so the callback can't run a second time from here and one
  // stored by a new countdown isn't lost.
  Action callback = std::exchange(_interstitialCloseCallback, nullptr);
  GetGameObject().SetActive(false);
  if (force) {
    if (callback) callback();
    return;
  }
  // The interstitial runs the callback when it closes; when none can show, it runs now, once.
  if (!AdsManager::Instance().ShowInterstitial(place, callback) && callback) callback();
}

void YorvoKitInterstitialCirclePopup::OnApplicationPause(bool paused) {
  // Pauses matter only during a countdown; ShowPopup clears both flags for the next one.
  if (!isShowing) return;
  _isPaused = paused;
  if (!paused) _shouldSkipUpdate = true;
}

void YorvoKitInterstitialCirclePopup::VisitFields(engine::FieldVisitor& v) {
  engine::Component::VisitFields(v);
  v.Field("timerText", timerText);
  v.Field("progressBar", progressBar);
}

}  // namespace YorvoKitInternal
