#pragma once
// The base of a game mode: a component on a root object of the mode scene, started by the level
// cycle with each level asset and raising GameModeComplete when the player asks for the next level.
// The mode scene owns it; the level cycle only subscribes to it.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace Data::Level {
class Level;
}

namespace GameModes::Core {

class GameMode : public engine::Component {
 public:
  // Raised when the mode's level is complete and the player asked for the next one.
  engine::Event<> GameModeComplete;

  // Starts the mode with a level asset (called for every level, the first and each next one).
  virtual void Init(std::shared_ptr<Data::Level::Level> level) = 0;

  // Raises GameModeComplete when anyone subscribed, else does nothing.
  void InvokeCompleteGameMode() {
    if (GameModeComplete.Count() > 0) GameModeComplete();
  }
};

}  // namespace GameModes::Core
