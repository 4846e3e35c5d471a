#pragma once
// The static face of the current world's audio: the global pause of every sound.

namespace engine {

class Audio {
 public:
  static void SetPaused(bool paused);
  static bool Paused();
};

}  // namespace engine
