#pragma once
// The game's panel manager as the puzzle mode sees it so far: it carries the current level's stage
// system, its list of parts and its shared-cell positions from the puzzle to the panels, and shows
// panels by name. The panel operations it inherits from the framework's panel manager come with the
// in-level screen work, which completes this class; until then ShowUiPanel only keeps what it was
// asked for, for tests.

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace GameModes::Sliced::Core {
class AvailablePositionsSystem;
}

class GameUIManager {
 public:
  // Untyped: the stage system (SequenceSystem) and the part list (a shared list of part triples).
  std::any SequenceSystem;
  std::any ObjectParts;
  std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> AvailablePositionsSystem;

  void BindSequenceSystem(std::any data) { SequenceSystem = std::move(data); }
  void BindParts(std::any data) { ObjectParts = std::move(data); }
  void BindAvailablePositionsSystem(std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> system) {
    AvailablePositionsSystem = std::move(system);
  }

  // Shows the panel of that name; `hideOthers` unloads the other panels.
  struct PanelRequest {
    std::string name;
    bool hideOthers;
  };
  void ShowUiPanel(const std::string& name, bool hideOthers) { ShownPanels.push_back({name, hideOthers}); }
  std::vector<PanelRequest> ShownPanels;
};
