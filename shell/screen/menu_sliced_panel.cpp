/*
 * Drives the in-level screen from call events: completing a level brings in Next and hides the
 * progress, a restart hides Next and starts the tutorial again, and a hint request starts the
 * hints. The current stages and parts are fetched from the panel manager at each use, so a rebuilt
 * picture is picked up without being stored here. Fades and step handlers are remembered in
 * members, so that a later call can stop or detach them first.
 */
#include "shell/screen/menu_sliced_panel.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/preloader.hpp"
#include "shell/records/player.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/type_call_event_commands.hpp"

namespace Game::Ui {

using Quelvar::Core::CallEvent::CallEvent;

void MenuSlicedPanel::VisitFields(engine::FieldVisitor& v) {
  UiPanelBase::VisitFields(v);
  v.Field("_uiData", _uiData);
  v.Field("_progressInitialize", _progressInitialize);
  v.Field("_button", _button);
  v.Field("_tutorialManager", _tutorialManager);
  v.Field("_tutorialText", _tutorialText);
  v.Field("_hintManager", _hintManager);
  v.Field("_yorvoPromoWrapper", _yorvoPromoWrapper);
}

void MenuSlicedPanel::Init() {
  auto on = [this](const char* code, void (MenuSlicedPanel::*method)()) {
    auto event = std::make_shared<CallEvent>();
    event->Init(code, CallEvent::PlainAction::Bind(this, method));
    _callEvents.push_back(std::move(event));
  };
  on(TypeCallEventCommands::CompleteLevel, &MenuSlicedPanel::ShowNextButton);
  on(TypeCallEventCommands::CompleteLevel, &MenuSlicedPanel::HideProgress);
  on(TypeCallEventCommands::RestartLevel, &MenuSlicedPanel::HideNextButton);
  // On a restart HideNextButton fades the tutorial text to 0 and InitTutorial fades it in. The
  // last one to run wins, so InitTutorial has to come second for the text to be seen.
  on(TypeCallEventCommands::RestartLevel, &MenuSlicedPanel::InitTutorial);
  on(TypeCallEventCommands::StartLevel, &MenuSlicedPanel::InitProgress);
  on(TypeCallEventCommands::Hint, &MenuSlicedPanel::InitHints);

  if (auto* group = _button.Get()) {
    // Next starts hidden at once, without a fade, and deaf to taps.
    SetNextTakesTaps(false);
    group->SetAlpha(0.0f);
    if (auto* button = group->GetGameObject().GetComponent<engine::Button>()) {
      button->OnClick().AddListener(engine::Delegate<void()>::Bind(this, &MenuSlicedPanel::NextButton));
    }
  } else {
    engine::Log::Warning("MenuSlicedPanel " + Name() + " has no Next button");
  }
  InitProgress();
  UiPanelBase::Init();
  InitTutorial();
}

void MenuSlicedPanel::SetNextTakesTaps(bool on) {
  auto* group = _button.Get();
  if (!group) return;
  group->SetInteractable(on);
  // An invisible Next button must not take the touches meant for the parts under it.
  group->SetBlocksRaycasts(on);
}

void MenuSlicedPanel::NextButton() {
  if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundClickButton();
  Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
  // Taps are switched off here at once, before the event goes out, so a second tap during the fade
  // cannot ask for another level.
  HideNextButton();
  CallEvent::Execute(TypeCallEventCommands::MoveNextLevel, "");
}

void MenuSlicedPanel::ShowNextButton() {
  if (auto* group = _button.Get()) {
    // Next accepts taps from the start of its 0.3 s fade, not from the end.
    SetNextTakesTaps(true);
    // Stops a fade still running the other way, or two tweens would pull the same alpha towards 0
    // and 1.
    _nextFade.Kill();
    _nextFade = engine::UiTweens::FadeTo(*group, 1.0f, ShowNextTime);
  }
  if (auto* promo = _yorvoPromoWrapper.Get()) promo->ShowYorvoPromo();
}

void MenuSlicedPanel::HideNextButton() {
  if (auto* group = _button.Get()) {
    SetNextTakesTaps(false);
    _nextFade.Kill();
    _nextFade = engine::UiTweens::FadeTo(*group, 0.0f, HideNextTime);
  }
  FadeTutorialText(0.0f);
  if (auto* promo = _yorvoPromoWrapper.Get()) promo->HideYorvoPromo();
}

void MenuSlicedPanel::HideProgress() {
  if (auto* progress = _progressInitialize.Get()) progress->Hide();
}

void MenuSlicedPanel::InitProgress() {
  if (auto* progress = _progressInitialize.Get()) {
    // Without a manager, or once the picture is gone, the widget gets a null stage system.
    progress->Init(Preloader::GameUIManager ? Preloader::GameUIManager->SequenceSystem() : nullptr, _uiData);
  }
}

void MenuSlicedPanel::FadeTutorialText(float alpha) {
  auto* text = _tutorialText.Get();
  if (!text) return;
  _textFade.Kill();
  _textFade = engine::UiTweens::FadeTo(*text, alpha, TutorialTextFadeTime);
}

void MenuSlicedPanel::InitTutorial() {
  auto* text = _tutorialText.Get();
  if (Game::Data::Player::TutorialCompleted()) {
    if (text) {
      // The fade is stopped before its text is switched off.
      _textFade.Kill();
      text->GetGameObject().SetActive(false);
    }
    return;
  }
  if (text) {
    text->GetGameObject().SetActive(true);
    // Only the alpha is reset, the colour stays; each start then fades from 0 to 0.7, whatever an
    // earlier fade left behind.
    engine::Color c = text->GetColor();
    c.a = 0.0f;
    text->SetColor(c);
    FadeTutorialText(TutorialTextAlpha);
  }
  auto parts = Preloader::GameUIManager ? Preloader::GameUIManager->ObjectParts() : nullptr;
  // The text is already fading in at this point; only the tutorial itself is left out.
  if (!parts) {
    engine::Log::Warning("MenuSlicedPanel: no parts to start the tutorial on");
    return;
  }
  auto* tutorial = _tutorialManager.Get();
  if (!tutorial) return;
  tutorial->InitTutorial(parts);
  // One handler at a time: a restart before the first step replaces the earlier one.
  if (auto* earlier = _steppedTutorial.Get()) earlier->StepCompleted.Remove(this, &MenuSlicedPanel::OnTutorialStep);
  tutorial->StepCompleted.Add(this, &MenuSlicedPanel::OnTutorialStep);
  // Remembers which object carries the handler, so it is removed from that one even if
  // _tutorialManager is changed later.
  _steppedTutorial = _tutorialManager;
}

void MenuSlicedPanel::OnTutorialStep() {
  // The first step detaches the handler, so later steps do not fade the text again.
  if (auto* tutorial = _steppedTutorial.Get()) tutorial->StepCompleted.Remove(this, &MenuSlicedPanel::OnTutorialStep);
  _steppedTutorial.Reset();
  FadeTutorialText(0.0f);
}

void MenuSlicedPanel::InitHints() {
  auto* ui = Preloader::GameUIManager.get();
  auto parts = ui ? ui->ObjectParts() : nullptr;
  auto* hints = _hintManager.Get();
  if (!hints) return;
  if (!parts) {
    engine::Log::Warning("MenuSlicedPanel: no parts to show hints on");
    return;
  }
  // ui is not null here, because parts can only have come from it.
  hints->InitHints(parts, ui->AvailablePositionsSystem());
  // Asking for hints twice before a step is completed still leaves a single handler attached.
  if (auto* earlier = _steppedHints.Get()) earlier->StepCompleted.Remove(this, &MenuSlicedPanel::OnHintStep);
  hints->StepCompleted.Add(this, &MenuSlicedPanel::OnHintStep);
  _steppedHints = _hintManager;
}

// Nothing on screen changes here; the handler only detaches itself after the first completed step.
void MenuSlicedPanel::OnHintStep() {
  if (auto* hints = _steppedHints.Get()) hints->StepCompleted.Remove(this, &MenuSlicedPanel::OnHintStep);
  _steppedHints.Reset();
}

}  // namespace Game::Ui
