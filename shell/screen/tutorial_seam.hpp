#pragma once
// What the in-level screen asks of the tutorial: start it on a list of parts, and hear each completed
// step. The tutorial's manager component stands behind it on the screen's scene; tests stand in a
// recording one.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "puzzle/part/item_triple.hpp"

namespace Game::Ui {

class TutorialSeam : public engine::Component {
 public:
  // Raised after every completed part of the tutorial's list.
  engine::Event<> StepCompleted;
  // Starts (or restarts) the tutorial over these parts, in order.
  virtual void InitTutorial(const GameModes::Sliced::Core::SharedItemControllers& itemControllers) = 0;
};

}  // namespace Game::Ui
