#pragma once
// Plays a built picture to its end as a player would, knowing only what a player sees: the parts
// on the playfield (active, not yet placed) and where each belongs (read from the picture's
// SlicedObjectPositions). It drags each such part from where it lies to its home with the input
// layer's scripted touches (devtools::DragDriver), waits for it to settle, and goes on in the
// picture's part order; parts that are hidden (a later stage, a condition not yet met) are played
// once they appear. The test or benchmark that runs it owns the world and the picture.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace GameModes::Sliced::Core {
class SlicedObject;
}

namespace levelplay {

class ScriptedPlayer {
 public:
  struct Outcome {
    std::string failure;  // empty: the level was won; else it names the level and the part
    std::vector<std::string> order;  // the parts in the order they were placed
    int frames = 0;                  // frames stepped by the player
    bool Ok() const { return failure.empty(); }
  };

  ScriptedPlayer(engine::World& world, std::string level);

  // Plays until `won` holds. `picture` is asked before each move (nullptr: none is shown yet).
  // Gives up when no part can be played for `waitFrames` frames while the level is not won.
  Outcome Play(const std::function<GameModes::Sliced::Core::SlicedObject*()>& picture, const std::function<bool()>& won,
               int waitFrames = 600);

 private:
  engine::World& world_;
  std::string level_;
};

}  // namespace levelplay
