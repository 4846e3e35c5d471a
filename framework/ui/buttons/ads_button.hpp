#pragma once
// A rewarded-ad button: three looks (loading mark, ready mark, neither), an availability poll every
// 500 ms from Init until an ad is found, and the reward request it shows on a click. Init may be
// called again (each hint): the earlier poll stops and the earlier reward is let go, so one poll and
// one completion handler run whatever the number of Inits.

#include <functional>
#include <memory>

#include "engine/core/cancellation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"
#include "framework/ads/ads_reward.hpp"
#include "framework/ui/buttons/ads_state.hpp"
#include "framework/ui/buttons/button_controller_base.hpp"

namespace Quelvar::Core::Ui {

class AdsButton : public ButtonControllerBase {
 public:
  static constexpr int CheckAdsAvailableTimeMs = 500;

  engine::Event<> OnAdsLoadingError;
  engine::Event<> OnInternetError;
  engine::Event<> OnAdLoaded;

  // A plain click and the Ready look; no poll.
  void Init(std::function<void()> onClick) override;
  // Shows `adsReward` on a click, follows its views and polls for its availability.
  void Init(std::shared_ptr<Ads::AdsReward> adsReward);

  virtual void DisableAdsGraphic();
  virtual void RemoveAdsLogic();
  virtual void OnButtonClick();
  virtual void ProcessAdsNotAllowedAfterClick();
  virtual void SetAdsState(AdsState state);
  virtual void ProcessCompleteWatchingAdVideo(bool completeWatching);
  // Starts the availability poll on a fresh stop switch (the running one is stopped first).
  void CheckAdsAvailable();

  AdsState CurrentState() const { return m_currentState; }

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::GameObject> m_adsIcon;
  engine::Handle<engine::GameObject> m_adsDownload;
  AdsState m_baseAdsState = AdsState::Loading;
  AdsState m_onAdsLoadedState = AdsState::Ready;
  AdsState m_afterClickAdsState = AdsState::Clear;
  AdsState m_completeWatchState = AdsState::Clear;
  AdsState m_stopWatchState = AdsState::Loading;
  AfterClickNoAdsLogic m_afterClickNoAdsLogic = AfterClickNoAdsLogic::PopUp;
  bool m_checkNetworkAfterAdLoaded = false;
  AdsState m_currentState = AdsState::Loading;
  std::shared_ptr<engine::CancellationTokenSource> m_cancellationTokenSource;
  std::shared_ptr<Ads::AdsReward> m_adsReward;
  bool m_isDisabled = false;

 protected:
  void OnDestroy() override;

 private:
  static engine::Task<void> Poll(engine::Handle<AdsButton> button, std::shared_ptr<engine::CancellationTokenSource> stop);
  void StopPoll();
  void Unsubscribe();
};

}  // namespace Quelvar::Core::Ui
