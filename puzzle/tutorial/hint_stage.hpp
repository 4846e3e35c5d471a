#pragma once
// The hand of the hints: the tutorial's hand with its own timings (the same values, kept apart so
// either can be tuned alone). A component of the in-level screen, driven by the hint manager.

#include "puzzle/tutorial/tutorial_stage.hpp"

namespace GameModes::Sliced::Tutorial {

class HintStage : public TutorialStage {
 public:
  HintStage() {
    _timeBeforeAnimation = 0.5f;
    _waitTime = 0.5f;
    _moveTime = 1.0f;
    _timeBetweenAnimations = 0.75f;
    _delayAfterClick = 1.0f;
  }
};

}  // namespace GameModes::Sliced::Tutorial
