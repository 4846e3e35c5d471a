#pragma once
// The game's sound player, as far as the puzzle mode calls it so far: the pick and put sounds of a
// part. The sound work completes this class (clips, rotating indexes, music, the level's sounds);
// until then these calls play nothing.

#include "puzzle/util/singleton.hpp"

namespace Game::Sound {

class SoundManager : public Singleton<SoundManager> {
 public:
  // A part was picked up (touch input).
  void SoundPickPuzzle() { ++PickCount; }
  // A part was put in place (placement controllers).
  void SoundPutPuzzle() { ++PutCount; }

  // How often each was asked for, until the clips arrive (tests read them).
  int PickCount = 0;
  int PutCount = 0;
};

}  // namespace Game::Sound
