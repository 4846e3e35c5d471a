/*
 * Asks the native side whether ads are available, starts shows through QVBridgeManager and leads
 * the native close notices back to the game's callbacks. A show puts its callback in a queue
 * before the native call, and the close notice takes the oldest one out. The
 * reward-instead-of-interstitial flow keeps two single callbacks instead: one hears the popup's
 * states, the other runs at the close. Debug switches in DebugService answer for the ads without
 * asking the native side.
 */
#include "kit/managers/ads_manager.hpp"

#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/core/system_info.hpp"
#include "engine/core/time.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/popups/qv_rii_popup_state.hpp"
#include "kit/popups/qv_rii_ui_state.hpp"
#include "kit/popups/yorvo_kit_interstitial_circle_popup.hpp"
#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/prefabs/in_play_service.hpp"
#include "kit/records/qv_reward_data.hpp"
#include "kit/ui/rc_rii_ui_config_reader.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/services/qv_error_report_scope.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

AdsManager& AdsManager::Instance() {
  static AdsManager instance;
  return instance;
}

AdsManager::AdsManager() : clock_(std::make_shared<engine::SteadyClock>()) {}

// A null clock gives a new steady clock, which Reset relies on. The stored check times are left
// alone, so a clock with another starting point has to be set while they are still at kNever.
void AdsManager::SetClock(std::shared_ptr<engine::Clock> clock) {
  auto next = clock ? std::move(clock) : std::make_shared<engine::SteadyClock>();
  std::lock_guard lock(clockMutex_);
  clock_ = std::move(next);
}

std::shared_ptr<engine::Clock> AdsManager::Clock() const {
  std::lock_guard lock(clockMutex_);
  return clock_;
}

// Rounds down to whole milliseconds: a clock at 12.3456 s gives 12345.
std::int64_t AdsManager::NowMs() const {
  // The reader keeps its own share of the clock, so a replacement cannot free it mid-read.
  return static_cast<std::int64_t>(std::floor(Clock()->NowSeconds() * 1000.0));
}

// The cached answer is keyed by nothing, so a question with another place or countdown inside the
// window gets the earlier answer. The debug switch is looked at first and leaves the cache
// untouched.
bool AdsManager::IsInterstitialAvailable(const std::string& place, int countdown) {
  if (DebugService::Instance().InterstitialDisabled.load()) return true;
  std::int64_t now = NowMs();
  std::int64_t last = _lastInterstitialCheckMs.load();
  // The kNever test must come first, because subtracting the smallest 64-bit number would
  // overflow. With a check at 1000, a question at 1499 is answered from the cache and one at 1500
  // goes to the native side. A cached answer does not renew the window, so steady polling still
  // gets a new answer every half second.
  if (last != kNever && now - last <= kCacheMs) {
    YorvoKitDebug::LogWarning("Method IsInterstitialAvailable is called more than once within 500 ms.");
    return _lastInterstitialAvailable.load();
  }
  // Stamped before the native call, so the window counts from the question and not from the
  // answer.
  _lastInterstitialCheckMs.store(now);
  bool answer = QVBridgeManager::Instance().IsInterstitialAvailable(place, countdown);
  _lastInterstitialAvailable.store(answer);
  return answer;
}

// Works like the interstitial question with a stamp and an answer of its own, so asking for one
// kind never uses up the other's window. The native call behind it waits for the main thread.
bool AdsManager::IsRewardedAvailable(const std::string& place) {
  if (DebugService::Instance().RewardedDisabled.load()) return true;
  std::int64_t now = NowMs();
  std::int64_t last = _lastRewardedCheckMs.load();
  if (last != kNever && now - last <= kCacheMs) {
    YorvoKitDebug::LogWarning("Method IsRewardedAvailable is called more than once within 500 ms.");
    return _lastRewardedAvailable.load();
  }
  _lastRewardedCheckMs.store(now);
  bool answer = QVBridgeManager::Instance().IsRewardedAvailable(place);
  _lastRewardedAvailable.store(answer);
  return answer;
}

// With the debug switch on, no ad is shown: the close callback runs before the method returns, and
// the game goes on as if the ad had been closed.
bool AdsManager::ShowInterstitial(const std::string& place, Action closeCallback, Action showCallback) {
  if (DebugService::Instance().InterstitialDisabled.load()) {
    if (closeCallback) closeCallback();
    return true;
  }
  // The answer can come from the cache, so a yes here does not promise that the native show below
  // is accepted.
  if (!IsInterstitialAvailable(place, 0)) return false;
  // Queued before the show, so a close that arrives during it finds its callback; taken back when the
  // show is refused (the callbacks of shows still open stay).
  _interstitialCloseCallbacks.push_back(std::move(closeCallback));
  if (showCallback) showCallback();
  PauseAudio();
  // The cached yes is used up by this show. Without this, a second request inside the window would
  // pass the check on the old answer.
  _lastInterstitialAvailable.store(false);
  if (QVBridgeManager::Instance().ShowInterstitial(place, 0)) return true;
  ResumeAudio();
  // The refused show is the newest, so its entry is at the back; the front belongs to the oldest
  // show still open. The check covers a queue that was emptied while the native call ran.
  if (!_interstitialCloseCallbacks.empty()) _interstitialCloseCallbacks.pop_back();
  return false;
}

// The callback gets true at once under the debug switch, false at once when no ad is available or
// the native side refuses, and otherwise the value that OnRewardedClosed brings.
void AdsManager::ShowRewarded(const std::string& place, RewardedCallback callback) {
  if (DebugService::Instance().RewardedDisabled.load()) {
    if (callback) callback(true);
    return;
  }
  if (!IsRewardedAvailable(place)) {
    if (callback) callback(false);
    return;
  }
  // Copied and not moved, because the refusal path at the end still has to call it.
  _rewardedCallbacks.push_back(callback);
  PauseAudio();
  if (QVBridgeManager::Instance().ShowRewarded(place)) {
    _lastRewardedAvailable.store(false);
    return;
  }
  ResumeAudio();
  if (!_rewardedCallbacks.empty()) _rewardedCallbacks.pop_back();
  if (callback) callback(false);
}

void AdsManager::ShowBanner() { QVBridgeManager::Instance().ShowBanner(); }

// Sound comes back first, then the callback of the oldest open show runs, then the close callback
// of a reward-instead-of-interstitial offer, if one is waiting.
void AdsManager::OnInterstitialClosed() {
  YorvoKitDebug::Log("AdsManager.OnInterstitialClosed");
  ResumeAudio();
  if (!_interstitialCloseCallbacks.empty()) {
    Action callback = std::move(_interstitialCloseCallbacks.front());
    // Taken off the queue before it runs, so that a callback which starts the next show does not
    // find its own entry still in front.
    _interstitialCloseCallbacks.pop_front();
    if (callback) callback();
  }
  InvokeRiiCloseCallback();
}

// With shows A and B open, a first notice of true gives A true, and a second of false gives B
// false.
void AdsManager::OnRewardedClosed(bool rewarded) {
  YorvoKitDebug::Log(std::string("AdsManager.OnRewardedClosed: rewarded=") + QVUtils::BoolText(rewarded));
  ResumeAudio();
  if (!_rewardedCallbacks.empty()) {
    RewardedCallback callback = std::move(_rewardedCallbacks.front());
    _rewardedCallbacks.pop_front();
    if (callback) callback(rewarded);
  }
  // Runs even when the queue was empty, because ShowInterstitialOrRewarded starts an offer without
  // queueing anything.
  InvokeRiiCloseCallback();
}

// A skip notification ends the offer at once: the popup is hidden, the state callback is dropped
// without a call and the close callback runs. Any other type opens the popup, with a flag telling
// whether it is the full one.
void AdsManager::OnRewardInsteadInterstitialUiStart(int type, int duration, const std::string& rewardJson) {
  if (type == static_cast<int>(QVRiiUiState::SkipNotification)) {
    YorvoKitRiiPopup::HideIfExists();
    try {
      ShowSkipNotification();
    } catch (const std::exception& e) {
      YorvoKitDebug::LogError(std::string("[RII] Skip notification not shown: ") + e.what());
    }
    // The game's flow goes on whether or not the notice could show.
    _riiStateChangedCallback = nullptr;
    InvokeRiiCloseCallback();
    return;
  }
  RCRiiRewardItemDTO reward;
  std::string error;
  if (auto parsed = RCRiiUiConfigReader::TryReadReward(rewardJson, error)) {
    reward = *parsed;
  } else {
    // The error is reported but the offer goes on, with a reward that holds only its default
    // values.
    HandleError("Failed to parse RII UI reward data.", rewardJson);
  }
  std::optional<RCRiiUiConfigDTO> uiConfig = CurrentUiConfig();
  try {
    YorvoKitRiiPopup::GetInstance().Show(reward, static_cast<float>(duration), type == static_cast<int>(QVRiiUiState::Full),
                                         uiConfig, [this](QVRiiPopupState state) { OnRiiPopupStateChanged(static_cast<int>(state)); });
  } catch (const std::exception& e) {
    // No popup to show: the offer ends at once, with the time restored and the native side answered.
    YorvoKitDebug::LogError(std::string("[RII] ") + e.what());
    // Normal speed, and a fixed step of 0.02 s, which is 50 steps a second.
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(0.02f);
    OnRiiPopupStateChanged(static_cast<int>(QVRiiPopupState::Closed));
    QVBridgeManager::Instance().HandleRewardInsteadInterstitialAction(QVRiiAction::Timeout);
  }
}

// Returns a copy, so the result stays valid when the remote configuration is replaced.
std::optional<RCRiiUiConfigDTO> AdsManager::CurrentUiConfig() const {
  auto remote = QVManager::Instance().GetRemoteConfig();
  if (!remote) return std::nullopt;
  return remote->game_settings.RiiUiConfig();
}

void AdsManager::ShowSkipNotification() {
  RCRiiRewardItemDTO skip;
  skip.type = static_cast<int>(QVRiiRewardType::Skip);
  auto uiConfig = CurrentUiConfig();
  // The pointer leads into the local copy and is valid only until this method returns, so Show
  // must not keep it.
  YorvoKitRiiNotification::GetSkipInstance().Show(skip, uiConfig ? &uiConfig->skip_notif : nullptr);
}

// A reward that does not parse stops here. Otherwise the game is told first and the notification
// comes last, so a notification that fails to show does not cost the player the reward.
void AdsManager::OnRewardInsteadInterstitialReceived(const std::string& rewardJson) {
  std::string error;
  auto reward = RCRiiUiConfigReader::TryReadReward(rewardJson, error);
  if (!reward) {
    HandleError("Failed to parse RII reward data.", rewardJson);
    return;
  }
  QVRiiRewardType type = reward->RewardType();
  // Only these three types reach the game's adRewardReceived; other types, such as RemoveAd, go
  // straight on to the steps below.
  if (type == QVRiiRewardType::Soft || type == QVRiiRewardType::Hard || type == QVRiiRewardType::Custom) {
    const auto& config = QVManager::Instance().Config();
    if (config && config->adRewardReceived) {
      QVRewardData data;
      data.rewardType = type;
      data.amount = reward->amount;
      data.duration = reward->duration;
      data.localizationCode = reward->localization_code;
      config->adRewardReceived.Invoke(data);
    }
  }
  if (type == QVRiiRewardType::RemoveAd) {
    // No more ads in play: the cross-promotion and the in-play ad go before the notification shows.
    CrossPromoService::Instance().Hide();
    InPlayService::Instance().Hide(nullptr);
  }
  auto uiConfig = CurrentUiConfig();
  try {
    YorvoKitRiiNotification::GetInstance().Show(*reward, uiConfig ? &uiConfig->notif : nullptr);
  } catch (const std::exception& e) {
    YorvoKitDebug::LogError(std::string("[RII] ") + e.what());
  }
}

bool AdsManager::ShowInterstitialOrRewarded(const std::string& place, int countdown, RiiStateCallback stateCallback,
                                            Action closeCallback) {
  // Tested before the callbacks are stored, so a declined request leaves those of the running
  // offer in place.
  if (YorvoKitRiiPopup::IsShowing()) {
    YorvoKitDebug::LogWarning("RII flow skipped: popup is already showing.");
    return false;
  }
  // Both are stored before the native call, so that a popup state or a close arriving during it
  // finds them.
  _riiStateChangedCallback = std::move(stateCallback);
  _riiCloseCallback = std::move(closeCallback);
  YorvoKitDebug::LogFormat("[RII] ShowRewardInsteadInterstitial call native. place='{0}', countdown={1}", place, countdown);
  bool result = QVBridgeManager::Instance().ShowRewardInsteadInterstitial(place, countdown);
  YorvoKitDebug::LogFormat("[RII] ShowRewardInsteadInterstitial native result={0}. place='{1}', countdown={2}",
                           QVUtils::BoolText(result), place, countdown);
  if (!result) {
    // Nothing will drive the flow: neither callback may fire later for an offer that never came.
    _riiCloseCallback = nullptr;
    _riiStateChangedCallback = nullptr;
  }
  return result;
}

// The show callback runs when the countdown starts, not when the ad appears. When the method
// returns false, neither callback has run.
bool AdsManager::ShowInterstitialWithTimerPopUp(const std::string& place, int countdown, Action showCallback,
                                                Action closeCallback) {
  if (!IsInterstitialAvailable(place, countdown)) return false;
  YorvoKitInterstitialCirclePopup* popup = YorvoKitInterstitialCirclePopup::GetInstance();
  if (!popup) return false;
  if (popup->Showing()) {
    // The countdown already running keeps its own callback; this request is declined.
    popup->ShowPopup(place, nullptr, countdown);
    return false;
  }
  // The callback goes to the countdown alone: the interstitial at its end runs it once.
  if (showCallback) showCallback();
  popup->ShowPopup(place, std::move(closeCallback), countdown);
  return true;
}

// State 0 ends the offer: the callback hears it and is then dropped, so later reports reach
// nobody. Callers pass QVRiiPopupState values as numbers, so Closed has to be 0 there.
void AdsManager::OnRiiPopupStateChanged(int state) {
  if (_riiStateChangedCallback) _riiStateChangedCallback(state);
  constexpr int kClosed = 0;
  if (state == kClosed) _riiStateChangedCallback = nullptr;
}

void AdsManager::InvokeRiiCloseCallback() {
  // The member is emptied before the call, so a second notice finds nothing to run, and a callback
  // that starts a new offer can store its own without losing it afterwards.
  if (Action callback = std::exchange(_riiCloseCallback, nullptr)) callback();
}

void AdsManager::HandleError(const std::string& message, const std::string& extra) {
  YorvoKitDebug::LogError("[RII] " + message);
  // While a report is under way, a further error is logged but sends no event; otherwise a failing
  // report could go on reporting itself.
  if (QVErrorReportScope::Active()) return;
  QVErrorReportScope scope;
  QVBridgeManager::Instance().TrackEvent("qv_rii_error", 0, 0, 0, 0, message, extra, "", "");
}

// The kit pauses the engine's audio around a show only on iOS; on Android both do nothing, so the
// game's own audio handling stands.
void AdsManager::PauseAudio() {
  if (engine::SystemInfo::Platform() != engine::RuntimePlatform::IPhonePlayer) return;
  // The logged value is the state before the change.
  YorvoKitDebug::Log(std::string("[YorvoKit] AudioPause ") + QVUtils::BoolText(engine::Audio::Paused()));
  engine::Audio::SetPaused(true);
}

void AdsManager::ResumeAudio() {
  if (engine::SystemInfo::Platform() != engine::RuntimePlatform::IPhonePlayer) return;
  YorvoKitDebug::Log(std::string("[YorvoKit] AudioResume ") + QVUtils::BoolText(engine::Audio::Paused()));
  engine::Audio::SetPaused(false);
}

void AdsManager::Reset() {
  _interstitialCloseCallbacks.clear();
  _riiStateChangedCallback = nullptr;
  _riiCloseCallback = nullptr;
  _rewardedCallbacks.clear();
  _lastInterstitialCheckMs.store(kNever);
  _lastRewardedCheckMs.store(kNever);
  _lastInterstitialAvailable.store(false);
  _lastRewardedAvailable.store(false);
  // Comes after the stamps are back at kNever, so no old time is compared with the new clock.
  SetClock(nullptr);
}

}  // namespace YorvoKitInternal
