#pragma once
// The start-up component's static face, as far as the puzzle mode needs it: the panel manager that
// GameUIInstaller publishes. The start-up work completes this class (its scene component, the loading
// phases).

#include <memory>

#include "shell/screen/game_ui_manager.hpp"

class Preloader {
 public:
  static inline std::shared_ptr<::GameUIManager> GameUIManager;
};
