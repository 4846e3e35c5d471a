/*
 * Keeps a button's ad graphics in step with whether its rewarded ad can be shown. Init with a
 * reward hooks up the click and the completion event, then starts a poll that waits for the
 * network and the reward to allow an ad. A tap tries to show the ad or reports why it cannot, and
 * the completion event picks the closing state. The current token source belongs to the newest
 * poll, so starting another cancels the one before.
 */
#include "framework/ui/buttons/ads_button.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "framework/managers/network.hpp"

namespace Quelvar::Core::Ui {

void AdsButton::VisitFields(engine::FieldVisitor& v) {
  ButtonControllerBase::VisitFields(v);
  v.Field("m_adsIcon", m_adsIcon);
  v.Field("m_adsDownload", m_adsDownload);
  v.Field("m_baseAdsState", m_baseAdsState);
  v.Field("m_onAdsLoadedState", m_onAdsLoadedState);
  v.Field("m_afterClickAdsState", m_afterClickAdsState);
  v.Field("m_completeWatchState", m_completeWatchState);
  v.Field("m_stopWatchState", m_stopWatchState);
  v.Field("m_afterClickNoAdsLogic", m_afterClickNoAdsLogic);
  v.Field("m_checkNetworkAfterAdLoaded", m_checkNetworkAfterAdLoaded);
}

void AdsButton::Init(std::function<void()> onClick) {
  ButtonControllerBase::Init(std::move(onClick));
  SetAdsState(AdsState::Ready);
}

void AdsButton::Init(std::shared_ptr<Ads::AdsReward> adsReward) {
  // The old poll and subscription go before the reward is replaced, since Unsubscribe works on the
  // reward currently held.
  StopPoll();
  Unsubscribe();
  // Must precede SetAdsState below, which ignores calls while the button is disabled.
  m_isDisabled = false;
  m_adsReward = std::move(adsReward);
  OnClick().RemoveAllListeners();
  OnClick().AddListener(engine::SerializedEvent<>::Handler::Bind(this, &AdsButton::OnButtonClick));
  if (m_adsReward) {
    m_adsReward->OnRewardedVideoCompleted.Add(this, &AdsButton::ProcessCompleteWatchingAdVideo);
  }
  SetAdsState(m_baseAdsState);
  CheckAdsAvailable();
}

void AdsButton::StopPoll() {
  if (m_cancellationTokenSource) m_cancellationTokenSource->Cancel();
  // The poll holds its own share of the source, so it can still see the cancellation after this
  // reset.
  m_cancellationTokenSource.reset();
}

void AdsButton::Unsubscribe() {
  if (!m_adsReward) return;
  // Every subscription of this button, however many Inits made them.
  while (m_adsReward->OnRewardedVideoCompleted.Remove(this, &AdsButton::ProcessCompleteWatchingAdVideo)) {
  }
}

void AdsButton::CheckAdsAvailable() {
  StopPoll();
  m_cancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
  Poll(engine::Handle<AdsButton>(this), m_cancellationTokenSource).Forget();
}

// Takes a handle and a shared source instead of using this, because the button may be destroyed
// during the delay. Both are checked after each wakeup before the button is touched.
engine::Task<void> AdsButton::Poll(engine::Handle<AdsButton> button, std::shared_ptr<engine::CancellationTokenSource> stop) {
  Network::CheckConnection();
  while (true) {
    co_await engine::Tasks::Delay(CheckAdsAvailableTimeMs, true);
    AdsButton* self = button.Get();
    if (!self || stop->IsCancellationRequested()) co_return;
    if (Network::IsNetworkAvailable && self->m_adsReward && self->m_adsReward->IsAllow()) {
      self->SetAdsState(self->m_onAdsLoadedState);
      self->OnAdLoaded.Invoke();
      // A listener may have destroyed the button, so the handle is tested before self is read
      // again. With m_checkNetworkAfterAdLoaded set, polling goes on and the loaded event repeats
      // on each successful check.
      if (!button || !self->m_checkNetworkAfterAdLoaded) co_return;
    }
  }
}

void AdsButton::OnButtonClick() {
  if (m_adsReward && m_adsReward->TryShowAd()) {
    SetAdsState(m_afterClickAdsState);
  } else {
    ProcessAdsNotAllowedAfterClick();
  }
}

void AdsButton::ProcessAdsNotAllowedAfterClick() {
  if (Network::IsNetworkAvailable) {
    OnAdsLoadingError.Invoke();
  } else {
    OnInternetError.Invoke();
  }
  if (m_afterClickNoAdsLogic == AfterClickNoAdsLogic::LoadingState) SetAdsState(AdsState::Loading);
}

void AdsButton::SetAdsState(AdsState state) {
  if (m_isDisabled) return;
  if (m_adsDownload) m_adsDownload->SetActive(state == AdsState::Loading);
  if (m_adsIcon) m_adsIcon->SetActive(state == AdsState::Ready);
  m_currentState = state;
}

void AdsButton::ProcessCompleteWatchingAdVideo(bool completeWatching) {
  SetAdsState(completeWatching ? m_completeWatchState : m_stopWatchState);
  // An abandoned video sends the button back to waiting for an ad.
  if (!completeWatching) CheckAdsAvailable();
}

void AdsButton::DisableAdsGraphic() {
  StopPoll();
  // Clear hides both graphics. It has to come before the flag, which blocks further state changes
  // until Init with a reward.
  SetAdsState(AdsState::Clear);
  m_isDisabled = true;
}

void AdsButton::RemoveAdsLogic() {
  OnClick().RemoveAllListeners();
  Unsubscribe();
}

void AdsButton::OnDestroy() {
  StopPoll();
  Unsubscribe();
  ButtonControllerBase::OnDestroy();
}

}  // namespace Quelvar::Core::Ui
