#pragma once
// The start-up component's static face, as far as the puzzle mode needs it: the panel manager that
// start-up publishes. The start-up work completes this class (its scene component, the loading
// phases); until then nothing publishes a manager and readers find none.

#include <memory>

#include "shell/game_ui_manager.hpp"

class Preloader {
 public:
  static inline std::shared_ptr<::GameUIManager> GameUIManager;
};
