#pragma once
// Watches start-up from the outside, frame by frame, for the executable's --exit-when-playable and
// the scripts that drive it: the frame (and the milliseconds since `processStart`) at which each
// stage was first reached, printed to the standard output as it happens, and the first playable
// frame (a picture shown, the mode's screen "MenuSliced" up, the loading screen gone, touch on).
// Once playable it asks the application to quit after `lingerSeconds` of game time. Owned by the
// application; hooks the world's end of frame while it lives.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

class PlayableWatch {
 public:
  struct Stage {
    std::string name;
    int frame = 0;
    double milliseconds = 0.0;
  };

  PlayableWatch(engine::World& world, std::chrono::steady_clock::time_point processStart, float lingerSeconds);
  ~PlayableWatch();
  PlayableWatch(const PlayableWatch&) = delete;
  PlayableWatch& operator=(const PlayableWatch&) = delete;

  bool Playable() const { return playableFrame_ >= 0; }
  const std::vector<Stage>& Stages() const { return stages_; }
  // The last stage reached ("none" before the first).
  std::string LastStage() const { return stages_.empty() ? std::string("none") : stages_.back().name; }
  // Tests whether the world is playable now.
  static bool IsPlayable(engine::World& world);

 private:
  void OnFrame();
  void Reach(const std::string& name, bool now);

  engine::World& world_;
  std::chrono::steady_clock::time_point start_;
  float linger_;
  int hook_ = 0;
  int playableFrame_ = -1;
  double playableTime_ = 0.0;
  std::vector<Stage> stages_;
};
