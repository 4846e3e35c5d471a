#pragma once
// A test helper in place of the game's start-up and level cycle: when it wakes it makes sure the
// call-event registry stands, loads the mode scene "SlicedGame" next to its own scene, makes one
// panel manager for both the game mode and the start-up's static face, and starts the mode with the
// level asset at `_levelPath`. "MoveNextLevel" ends the mode (GameModeComplete), which it counts.
// The fixture scenes play their pictures through it, in the window and in tests.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "shell/screen/game_ui_manager.hpp"

namespace GameModes::Sliced::Core {
class SlicedModeBootstrap;
}

namespace GameModes::Test {

class SlicedModeTestLauncher : public engine::Component {
 public:
  static constexpr const char* kModeScene = "SlicedGame";

  Sliced::Core::SlicedModeBootstrap* Bootstrap() const { return _bootstrap.Get(); }
  const std::shared_ptr<::GameUIManager>& UiManager() const { return _gameUIManager; }
  // How often the mode reported its level complete.
  int CompletedModes() const { return _completedModes; }

  // Serialised: "_levelPath" (the resource path of a SlicedLevel asset, "Levels/Sliced/Staged").
  void VisitFields(engine::FieldVisitor& v) override;

  std::string _levelPath;

 protected:
  void Awake() override;

 private:
  engine::Handle<Sliced::Core::SlicedModeBootstrap> _bootstrap;
  std::shared_ptr<::GameUIManager> _gameUIManager;
  int _completedModes = 0;
};

}  // namespace GameModes::Test
