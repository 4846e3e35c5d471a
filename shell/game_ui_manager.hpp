#pragma once
// The game's panel manager as the puzzle mode and the dialogs see it so far: the framework's panel
// manager, which also carries the current level's stage system, its list of parts and its
// shared-cell positions from the puzzle to the panels. The in-level screen work completes this
// class; until then it also keeps every show it was asked for, for tests.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/ui_manager.hpp"

namespace GameModes::Sliced::Core {
class AvailablePositionsSystem;
}

class GameUIManager : public Quelvar::Core::Ui::UiManager {
 public:
  using UiManager::UiManager;

  // Untyped: the stage system (SequenceSystem) and the part list (a shared list of part triples).
  std::any SequenceSystem;
  std::any ObjectParts;
  std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> AvailablePositionsSystem;

  void BindSequenceSystem(std::any data) { SequenceSystem = std::move(data); }
  void BindParts(std::any data) { ObjectParts = std::move(data); }
  void BindAvailablePositionsSystem(std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> system) {
    AvailablePositionsSystem = std::move(system);
  }

  struct PanelRequest {
    std::string name;
    bool hideOthers;
  };
  // Shows the panel of that name when its scene exists; `hideOthers` unloads the other panels.
  void ShowUiPanel(const std::string& name, bool hideOthers) override;
  std::vector<PanelRequest> ShownPanels;
};
