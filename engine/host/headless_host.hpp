#pragma once
// Runs a world without a window: frames of a fixed step, one after the other as fast as they go,
// for a number of frames or until the application asks to quit, with scripted input and screenshots
// written on the frames asked for, and optionally every frame drawn and timed. Tests, CI and the
// player bot run the game this way.

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/host/frame_times.hpp"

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
  // When set, every frame is drawn (as a window would) and the time each frame took is written to
  // this file at the end, with a summary line in the log.
  std::filesystem::path frameTimes;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessHostOptions options) : options_(std::move(options)) {}

  // Runs the loop, then sends the quit notice (unless the game already quit). Returns the exit
  // code: 0, or 1 when a screenshot or the frame times could not be written.
  int Run(World& world);
  int FramesRun() const { return framesRun_; }
  // The frames' times, kept when frame times are asked for.
  const FrameTimes& Times() const { return times_; }

 private:
  HeadlessHostOptions options_;
  int framesRun_ = 0;
  FrameTimes times_;
};

}  // namespace engine
