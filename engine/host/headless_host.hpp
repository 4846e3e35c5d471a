#pragma once
// Runs a world without a window: frames of a fixed step, one after the other as fast as they go,
// for a number of frames or until the application asks to quit, with scripted input and screenshots
// written on the frames asked for. Tests, CI and the player bot run the game this way.

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class World;
class InputScript;

struct HeadlessHostOptions {
  int frames = -1;            // -1: until Application::Quit
  float frameSeconds = 0.0f;  // 0: one frame of the target frame rate (60 when it is not set)
  std::shared_ptr<InputScript> input;
  // (frame, file): the screen after that frame (the first frame is 1).
  std::vector<std::pair<int, std::filesystem::path>> screenshots;
  // The screen after the last frame.
  std::filesystem::path finalScreenshot;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessHostOptions options) : options_(std::move(options)) {}

  // Runs the loop, then sends the quit notice (unless the game already quit). Returns the exit
  // code: 0, or 1 when a screenshot could not be written.
  int Run(World& world);
  int FramesRun() const { return framesRun_; }

 private:
  HeadlessHostOptions options_;
  int framesRun_ = 0;
};

}  // namespace engine
