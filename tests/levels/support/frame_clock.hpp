#pragma once
// Times every frame a world steps (from the start of one frame's input phase to the next one's, so
// the render of the frame is included) and summarises them: count, worst, and a histogram. Hooks
// the world while it lives; the scripted player's tests and benchmarks own one each.

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace levelplay {

class FrameClock {
 public:
  explicit FrameClock(engine::World& world);
  ~FrameClock();
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  // Starts a new measurement (frames before it are forgotten).
  void Restart();
  const std::vector<double>& Times() const { return times_; }  // milliseconds, one per finished frame
  double Worst() const;
  // "<lower>-<upper> ms: <count>" lines for the buckets 0-1, 1-2, 2-4, 4-8, 8-16, 16-33, 33+.
  static std::string Histogram(const std::vector<double>& times);

 private:
  engine::World& world_;
  int hook_ = -1;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
  std::vector<double> times_;
};

}  // namespace levelplay
