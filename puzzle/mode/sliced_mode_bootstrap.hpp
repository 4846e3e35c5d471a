#pragma once
// The puzzle's game mode, on a root object of the mode scene "SlicedGame": each level the shell hands
// it goes to the level controller, then the in-level screen is shown, its level text refreshed and,
// until the player has rated the game, the rate-us dialog offered from the tuned level on. The scene
// owns it.

#include <memory>

#include "engine/core/handle.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/picture/sliced_mode_data.hpp"
#include "shell/game_mode.hpp"
#include "shell/screen/game_ui_manager.hpp"

namespace GameModes::Sliced::Core {

class SlicedModeBootstrap : public GameModes::Core::GameMode {
 public:
  void Init(std::shared_ptr<Data::Level::Level> level) override;

  // The panel manager is not scene data here: whoever builds the game (start-up, a test helper)
  // hands it over.
  void SetGameUIManager(std::shared_ptr<::GameUIManager> gameUIManager) { _gameUIManager = std::move(gameUIManager); }

  // Serialised: "_slicedMode", "_levelController".
  void VisitFields(engine::FieldVisitor& v) override;

  std::shared_ptr<SlicedModeData> _slicedMode;
  engine::Handle<SlicedLevelInitialize> _levelController;

 private:
  std::shared_ptr<::GameUIManager> _gameUIManager;
};

}  // namespace GameModes::Sliced::Core
