#pragma once
// The panel manager of the puzzle-mode tests: it keeps the panels the mode asks for, in order, and
// shows none, so the mode is tested without the in-level screen over it (tests/shell plays with it).

#include <string>
#include <vector>

#include "shell/screen/game_ui_manager.hpp"

namespace gametest {

class RecordingUiManager : public ::GameUIManager {
 public:
  using GameUIManager::GameUIManager;
  struct PanelRequest {
    std::string name;
    bool hideOthers;
  };
  void ShowUiPanel(const std::string& name, bool hideOthers) override { ShownPanels.push_back({name, hideOthers}); }
  std::vector<PanelRequest> ShownPanels;
};

}  // namespace gametest
