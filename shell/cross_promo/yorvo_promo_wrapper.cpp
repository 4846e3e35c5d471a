#include "shell/cross_promo/yorvo_promo_wrapper.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/records/player.hpp"

namespace GameModes::Sliced::Core {

void YorvoPromoWrapper::VisitFields(engine::FieldVisitor& v) { v.Field("yorvoPromo", yorvoPromo); }

void YorvoPromoWrapper::Awake() { HideYorvoPromo(); }

void YorvoPromoWrapper::ShowYorvoPromo() {
  StopShowChecks();
  if (YorvoKit::gameConfig().yorvoPromoEnabled != 1) {
    HideYorvoPromo();
    return;
  }
  if (!IsActiveAndEnabled()) return;  // a routine cannot run on an inactive wrapper
  _corTimerShowYorvoPromo = StartRoutine(ShowRoutine());
}

engine::Routine YorvoPromoWrapper::ShowRoutine() {
  // The routine stops with the wrapper's object, so it only has to wait for the rate-us condition.
  while (!YorvoKit::IsRateAppPopupShown() && !Game::Data::Player::RateUs()) co_await engine::WaitForNextFrame();
  // Read now: a configuration delivered meanwhile counts.
  co_await engine::WaitForSeconds(static_cast<float>(YorvoKit::gameConfig().yorvoPromoIdleTimeSecond));
  _corTimerShowYorvoPromo = {};
  if (auto* promo = yorvoPromo.Get()) {
    promo->GetGameObject().SetActive(true);
    promo->Show();
  }
}

void YorvoPromoWrapper::HideYorvoPromo() {
  if (auto* promo = yorvoPromo.Get()) {
    promo->Hide();
    promo->GetGameObject().SetActive(false);
  }
  StopShowChecks();
}

bool YorvoPromoWrapper::IsShowing() const {
  const auto* promo = yorvoPromo.Get();
  return (promo != nullptr && promo->GetGameObject().ActiveSelf()) || _corTimerShowYorvoPromo.IsRunning();
}

void YorvoPromoWrapper::StopShowChecks() {
  if (_corTimerShowYorvoPromo.IsRunning()) StopRoutine(_corTimerShowYorvoPromo);
  _corTimerShowYorvoPromo = {};
}

}  // namespace GameModes::Sliced::Core
