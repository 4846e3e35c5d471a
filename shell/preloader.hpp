#pragma once
// The start-up component's static face, as far as the game needs it so far: the panel manager and
// the level-cycle owner that start-up publishes. The start-up work completes this class (its scene
// component, the loading phases); until then the cycle's start component publishes them, and readers
// elsewhere find none.

#include <memory>

#include "engine/core/handle.hpp"
#include "shell/game_ui_manager.hpp"

namespace Game::Bootstrap {
class GameBootstrap;
}

class Preloader {
 public:
  static inline std::shared_ptr<::GameUIManager> GameUIManager;
  static inline engine::Handle<Game::Bootstrap::GameBootstrap> GameBootstrap;
};
