#pragma once
// The game's panel manager: the framework's panel manager, plus the current level's stage system, its
// list of parts and its shared-cell positions, carried from the puzzle mode to the panels (progress
// widget, tutorial, hints). One per application, bound by GameUIInstaller and published through
// Preloader::GameUIManager.
//
// The three references are weak: the picture owns what they point to, so once the picture is gone
// they read as none and nothing that reads them starts on a dead level.

#include <memory>

#include "framework/ui/ui_manager.hpp"
#include "puzzle/part/item_triple.hpp"

namespace GameModes::Sliced::Core {
class AvailablePositionsSystem;
class SequenceSystem;
}  // namespace GameModes::Sliced::Core

class GameUIManager : public Quelvar::Core::Ui::UiManager {
 public:
  using UiManager::UiManager;

  // Written at every level start and restart (the stage system, the shared cells, and the parts of a
  // picture without stages) and, for a staged picture, by the hint binding with the stage's parts.
  void BindSequenceSystem(std::weak_ptr<GameModes::Sliced::Core::SequenceSystem> data) { _sequenceSystem = std::move(data); }
  void BindParts(GameModes::Sliced::Core::WeakItemControllers data) { _objectParts = std::move(data); }
  void BindAvailablePositionsSystem(std::weak_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> system) {
    _availablePositionsSystem = std::move(system);
  }

  // What was bound last, while its owner keeps it; nullptr otherwise.
  std::shared_ptr<GameModes::Sliced::Core::SequenceSystem> SequenceSystem() const { return _sequenceSystem.lock(); }
  GameModes::Sliced::Core::SharedItemControllers ObjectParts() const { return _objectParts.lock(); }
  std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> AvailablePositionsSystem() const {
    return _availablePositionsSystem.lock();
  }

 private:
  std::weak_ptr<GameModes::Sliced::Core::SequenceSystem> _sequenceSystem;
  GameModes::Sliced::Core::WeakItemControllers _objectParts;
  std::weak_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> _availablePositionsSystem;
};
