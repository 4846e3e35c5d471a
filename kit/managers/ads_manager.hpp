#pragma once
// The kit's ads: availability questions behind a 500 ms cache per kind (shared by all placements),
// interstitial and rewarded shows whose callbacks run exactly once, and the close notices of the
// native side. The cache runs on a monotonic clock, so a wall clock set back never freezes an
// answer. The interstitial question may come from any thread (its cache is atomic); everything else
// runs on the main thread. One instance in its static Instance.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "kit/ui/rc_rii_ui_config_dto.hpp"

namespace YorvoKitInternal {

enum class QVRiiPopupState;

class AdsManager {
 public:
  using Action = std::function<void()>;
  using RewardedCallback = std::function<void(bool)>;
  using RiiStateCallback = std::function<void(int)>;

  static AdsManager& Instance();

  bool IsInterstitialAvailable(const std::string& place, int countdown);
  bool IsRewardedAvailable(const std::string& place);
  // True when the ad is being shown: the close callback then runs once when it closes. False when
  // nothing is shown: the close callback never runs. The show callback runs just before the show.
  bool ShowInterstitial(const std::string& place, Action closeCallback, Action showCallback = nullptr);
  // The callback runs exactly once: true only when the ad was watched to the end.
  void ShowRewarded(const std::string& place, RewardedCallback callback);
  void ShowBanner();

  // The native side's close notices (main thread).
  void OnInterstitialClosed();
  void OnRewardedClosed(bool rewarded);

  // The reward-instead-of-interstitial flow (the native side's requests and reward notices) and the
  // countdown popup before an interstitial. Every offer ends with an answer to the native side.
  void OnRewardInsteadInterstitialUiStart(int type, int duration, const std::string& rewardJson);
  void OnRewardInsteadInterstitialReceived(const std::string& rewardJson);
  bool ShowInterstitialOrRewarded(const std::string& place, int countdown, RiiStateCallback stateCallback,
                                  Action closeCallback);
  bool ShowInterstitialWithTimerPopUp(const std::string& place, int countdown, Action showCallback,
                                      Action closeCallback);
  void OnRiiPopupStateChanged(int state);
  void InvokeRiiCloseCallback();

  // Kit error "[RII] " + message and the event "qv_rii_error" (extra1 message, extra2 extra).
  void HandleError(const std::string& message, const std::string& extra);

  // The clock of the availability caches (tests inject one before anything asks).
  void SetClock(std::shared_ptr<engine::Clock> clock);
  void Reset();

 private:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int64_t kCacheMs = 499;

  AdsManager();
  // The game settings' customization document; none before the kit has a remote configuration.
  std::optional<RCRiiUiConfigDTO> CurrentUiConfig() const;
  void ShowSkipNotification();
  std::int64_t NowMs() const;
  void PauseAudio();
  void ResumeAudio();

  // One close callback per accepted show, in show order: the native side closes its shows one by
  // one, and each close answers the oldest open show, so overlapping shows each get theirs once.
  std::deque<Action> _interstitialCloseCallbacks;
  RiiStateCallback _riiStateChangedCallback;
  Action _riiCloseCallback;
  std::deque<RewardedCallback> _rewardedCallbacks;
  std::atomic<std::int64_t> _lastInterstitialCheckMs{kNever};
  std::atomic<std::int64_t> _lastRewardedCheckMs{kNever};
  std::atomic<bool> _lastInterstitialAvailable{false};
  std::atomic<bool> _lastRewardedAvailable{false};
  // Read from any thread (the interstitial question) while tests may replace it.
  std::shared_ptr<engine::Clock> Clock() const;
  mutable std::mutex clockMutex_;
  std::shared_ptr<engine::Clock> clock_;
};

}  // namespace YorvoKitInternal
