#pragma once
// What the in-level screen asks of the hints: show the hand over the unfinished parts and their
// targets, and hear each completion. The hint manager component stands behind it on the screen's
// scene; tests stand in a recording one.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "puzzle/part/item_triple.hpp"

namespace GameModes::Sliced::Core {
class AvailablePositionsSystem;
}

namespace Game::Ui {

class HintSeam : public engine::Component {
 public:
  // Raised after every completion of a part the hints listen to.
  engine::Event<> StepCompleted;
  virtual void InitHints(const GameModes::Sliced::Core::SharedItemControllers& itemControllers,
                         const std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem>& availablePositionsSystem) = 0;
};

}  // namespace Game::Ui
