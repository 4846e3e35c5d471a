#pragma once
// The in-level screen "MenuSliced": the panel over the puzzle while a level plays. It shows the Next
// button when the picture is complete, starts the stage progress widget at every level start, the
// tutorial at the panel's start and on every restart, and the hints on "Hint". Its scene lives from
// the first level to the end of the application; the handlers it registers are bound to it.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text/text_label.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/ui/ui_panel_base.hpp"
#include "puzzle/tutorial/hint_manager.hpp"
#include "puzzle/tutorial/tutorial_manager.hpp"
#include "shell/screen/promo_seam.hpp"
#include "shell/stage_widget/sequence_progress_data.hpp"
#include "shell/stage_widget/sequence_progress_initialize.hpp"

namespace Game::Ui {

class MenuSlicedPanel : public Quelvar::Core::Ui::UiPanelBase {
 public:
  static constexpr float ShowNextTime = 0.3f;
  static constexpr float HideNextTime = 0.35f;
  static constexpr float TutorialTextFadeTime = 0.35f;
  static constexpr float TutorialTextAlpha = 0.7f;

  // Registers the panel's call events, hides the Next button, starts the progress widget, runs the
  // base initialisation and starts the tutorial (the first "StartLevel" came before this scene).
  void Init() override;

  // The Next button's tap: click, light impact, the button hides, then "MoveNextLevel".
  void NextButton();
  void ShowNextButton();
  void HideNextButton();
  void HideProgress();
  void InitProgress();
  void InitTutorial();
  void InitHints();

  void VisitFields(engine::FieldVisitor& v) override;

  std::shared_ptr<GameModes::Sliced::Core::UI::SequenceProgressData> _uiData;
  engine::Handle<GameModes::Sliced::Core::UI::SequenceProgressInitialize> _progressInitialize;
  engine::Handle<engine::CanvasGroup> _button;  // the Next button's group; its Button is on the same object
  engine::Handle<GameModes::Sliced::Tutorial::TutorialManager> _tutorialManager;
  engine::Handle<engine::TextLabel> _tutorialText;
  engine::Handle<GameModes::Sliced::Tutorial::HintManager> _hintManager;
  engine::Handle<PromoSeam> _yorvoPromoWrapper;

 private:
  void OnTutorialStep();
  void OnHintStep();
  void FadeTutorialText(float alpha);
  void SetNextTakesTaps(bool on);

  std::vector<std::shared_ptr<Quelvar::Core::CallEvent::CallEvent>> _callEvents;
  engine::Tween _nextFade;
  engine::Tween _textFade;
  // The tutorial and the hints the one-shot step handlers are on (they are taken off these).
  engine::Handle<GameModes::Sliced::Tutorial::TutorialManager> _steppedTutorial;
  engine::Handle<GameModes::Sliced::Tutorial::HintManager> _steppedHints;
};

}  // namespace Game::Ui
