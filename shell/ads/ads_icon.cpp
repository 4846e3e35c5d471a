#include "shell/ads/ads_icon.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/records/player.hpp"

namespace Game::Ads {

void AdsIcon::OnEnable() {
  polling_ = false;
  if (!YorvoKit::IsRateAppPopupShown()) {
    Subscribe();
    engine::Log::Warning("No rate us popup");
    SwitchOffWaiting();
    return;
  }
  if (!YorvoKit::gameConfig().IsShowMarketIconADS()) {
    GetGameObject().SetActive(false);
    return;
  }
  if (_interstitialId.empty()) {
    engine::Log::Warning("No interstitial id on " + GetGameObject().Name() + ", or object will be cleared after cene start");
    GetGameObject().SetActive(false);
    return;
  }
  polling_ = true;
  StartRoutine(Poll());
}

void AdsIcon::OnDisable() {
  // Its own switch-off while it waits for the rate-us dialog keeps the subscription: that is how it
  // comes back. Anyone else switching it off ends the wait.
  if (!switchingOffToWait_) Unsubscribe();
  polling_ = false;
}

void AdsIcon::OnDestroy() { Unsubscribe(); }

void AdsIcon::Show() {
  Unsubscribe();
  // Switched off by someone else while it waited: it stays off.
  if (!Enabled()) return;
  GetGameObject().SetActive(true);
  // OnEnable has decided again; poll if it kept the icon on without polling yet.
  if (GetGameObject().ActiveInHierarchy() && IsActiveAndEnabled() && !polling_) {
    polling_ = true;
    StartRoutine(Poll());
  }
}

void AdsIcon::SwitchOffWaiting() {
  switchingOffToWait_ = true;
  GetGameObject().SetActive(false);
  switchingOffToWait_ = false;
}

void AdsIcon::Subscribe() {
  if (subscribed_) return;
  Game::Data::Player::RateUsShowed.Add(this, &AdsIcon::Show);
  subscribed_ = true;
}

void AdsIcon::Unsubscribe() {
  if (!subscribed_) return;
  Game::Data::Player::RateUsShowed.Remove(this, &AdsIcon::Show);
  subscribed_ = false;
}

engine::Routine AdsIcon::Poll() {
  while (GetGameObject().ActiveInHierarchy()) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
      group->SetAlpha(YorvoKit::isInterstitialAvailable(_interstitialId, 0) ? 1.0f : 0.0f);
    }
    co_await engine::WaitForSeconds(kPollSeconds);
  }
}

}  // namespace Game::Ads
