/*
 * Runs a star-rating dialog from its opening animation to its removal. Init blocks touch and taps,
 * wires each star to SetStars and starts the delayed cross; SetStars keeps the rating that Rate
 * reads, and Rate ends in Close. The _closed flag is shared by Rate, Close, OnApplicationQuit and
 * the Show callback, so the rate-us step is completed once whichever way out comes first.
 */
#include "shell/dialogs/rate_us_panel.hpp"

#include <string>

#include "engine/core/application.hpp"
#include "shell/dialogs/button_shake.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/preloader.hpp"
#include "shell/records/player.hpp"
#include "shell/sound/sound_manager.hpp"

using Quelvar::Core::Ui::AnimType;

namespace {
void Click() {
  if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundClickButton();
}
}  // namespace

void RateUsPanel::Init() {
  // Stays false for as long as the dialog is up; Close turns it back on.
  GameModes::Touch::TouchController::IsTouch = false;
  // Must be found before the first SetRaycasterEnabled call, which does nothing while the handle
  // is empty.
  _raycaster = GetGameObject().GetComponentInChildren<engine::GraphicRaycaster>(true);
  SetRaycasterEnabled(false);
  UiPanelBase::Init();
  if (engine::Image* cross = crossImage.Get()) cross->SetRaycastTarget(false);
  if (auto* animation = uiAnimationComponent.Get()) {
    engine::Handle<RateUsPanel> self(this);
    animation->PlayByType(AnimType::Show, [self] {
      // The handle covers a panel destroyed while the clip plays, and the _closed test keeps a
      // late end of the clip from turning taps back on for a dialog already on its way out.
      if (RateUsPanel* panel = self.Get(); panel && !panel->_closed) panel->SetRaycasterEnabled(true);
    });
  } else {
    // With no animation there is no end callback to wait for, so taps are let through at once.
    SetRaycasterEnabled(true);
  }
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
    Quelvar::Core::Ui::ButtonController* star = stars[i].Get();
    if (!star) continue;
    engine::Handle<RateUsPanel> self(this);
    engine::Handle<Quelvar::Core::Ui::ButtonController> starHandle(star);
    star->SetButtonLogic(
        [self, starHandle, i] {
          RateUsPanel* panel = self.Get();
          if (!panel) return;
          Click();
          Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Medium);
          if (auto* s = starHandle.Get()) {
            if (auto* shake = s->GetGameObject().GetComponent<ButtonShake>()) shake->Shake(false);
          }
          panel->SetStars(i);
        },
        nullptr, star->GetGameObject().Name(), nullptr);
  }
  // Index -1 lights no star and sets the rating to 0 without revealing the Rate button.
  SetStars(-1);
  StartRoutine(ShowCross());
}

void RateUsPanel::SetStars(int index) {
  // Indexes count from 0 and ratings from 1: a tap on the third star passes 2, gives a rating of 3
  // and lights stars 0 to 2.
  _userRate = index + 1;
  for (int j = 0; j < static_cast<int>(stars.size()); ++j) {
    auto* star = stars[j].Get();
    if (!star) continue;
    if (auto* image = star->GetGameObject().GetComponent<engine::Image>()) image->SetSprite(j <= index ? activeStar : nonActiveStar);
  }
  // The reveal clip plays for the first chosen star only; later taps change the rating and the
  // sprites.
  if (index != -1 && !_isRateButtonAvailable) {
    _isRateButtonAvailable = true;
    if (auto* animation = uiAnimationComponent.Get()) animation->PlayByIndex(kRateButtonClip, Quelvar::Core::Ui::PlayStateReporter());
  }
}

void RateUsPanel::Rate() {
  if (_closed) return;
  Click();
  // Only four or five stars open the store page; a lower rating, or none, just closes the dialog.
  if (_userRate > 3) engine::Application::OpenURL("market://details?id=" + engine::Application::Identifier());
  Close();
}

void RateUsPanel::Close() {
  if (_closed) return;
  // Set before anything else so that a further Rate, Close or quit returns early and the step is
  // not completed twice.
  _closed = true;
  SetRaycasterEnabled(false);
  GameModes::Touch::TouchController::IsTouch = true;
  Click();
  Game::Data::Player::CompleteRateUs();
  auto hide = [](int state) {
    // The panel is removed on state -1 only; other states the animation reports are ignored.
    if (state == -1 && Preloader::GameUIManager) Preloader::GameUIManager->HidePanel(kPanelName);
  };
  if (auto* animation = uiAnimationComponent.Get()) {
    animation->PlayByType(AnimType::Hide, Quelvar::Core::Ui::PlayStateReporter(hide));
  } else {
    // Without an animation the states are reported by hand: 1 has no effect here, and -1 removes
    // the panel at once.
    hide(1);
    hide(-1);
  }
}

void RateUsPanel::OnApplicationQuit() {
  // A player who quits from the dialog counts as having rated.
  if (_closed) return;
  _closed = true;
  Game::Data::Player::CompleteRateUs();
}

engine::Routine RateUsPanel::ShowCross() {
  co_await engine::WaitForSeconds(delayToShowCrossOnRateUs);
  // Resolved after the wait, since the image may have gone during the delay.
  engine::Image* cross = crossImage.Get();
  if (!cross) co_return;
  engine::UiTweens::ColorTo(*cross, engine::Color{1, 1, 1, 1}, crossColorAnimationDuration);
  // Undoes the block set in Init. The cross takes taps as soon as its fade begins, not when it
  // ends.
  cross->SetRaycastTarget(true);
}

void RateUsPanel::SetRaycasterEnabled(bool on) {
  if (auto* raycaster = _raycaster.Get()) raycaster->SetEnabled(on);
}

void RateUsPanel::VisitFields(engine::FieldVisitor& v) {
  UiPanelBase::VisitFields(v);
  v.Field("delayToShowCrossOnRateUs", delayToShowCrossOnRateUs);
  v.Field("uiAnimationComponent", uiAnimationComponent);
  v.Field("stars", stars);
  v.Field("activeStar", activeStar);
  v.Field("nonActiveStar", nonActiveStar);
  v.Field("crossImage", crossImage);
  v.Field("crossColorAnimationDuration", crossColorAnimationDuration);
}
