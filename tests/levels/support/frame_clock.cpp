/*
 * Measures whole frames in real time: a hook on the input phase stores the milliseconds between
 * its successive calls, from which the worst frame is read; the histogram works on any list of
 * times passed in.
 */
#include "tests/levels/support/frame_clock.hpp"

#include <algorithm>
#include <cstdio>

namespace levelplay {

FrameClock::FrameClock(engine::World& world) : world_(world) {
  hook_ = world_.AddPhaseHook(engine::FramePhase::Input, [this] {
    const auto now = std::chrono::steady_clock::now();
    if (started_) times_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    started_ = true;
    last_ = now;
  });
}

// The hook captures this, so it must not outlive the clock.
FrameClock::~FrameClock() { world_.RemovePhaseHook(hook_); }

void FrameClock::Restart() {
  times_.clear();
  // Makes the next call only set a starting point, so the gap across the restart is not recorded.
  started_ = false;
}

double FrameClock::Worst() const { return times_.empty() ? 0.0 : *std::max_element(times_.begin(), times_.end()); }

std::string FrameClock::Histogram(const std::vector<double>& times) {
  const double edges[] = {0, 1, 2, 4, 8, 16, 33};
  int counts[7] = {};
  for (double t : times) {
    // Walks down from the open-ended bin to the highest edge not above t: 5 ms stops at edge 4,
    // bin 3.
    int b = 6;
    while (b > 0 && t < edges[b]) --b;
    ++counts[b];
  }
  std::string out;
  char line[64];
  for (int b = 0; b < 7; ++b) {
    if (b < 6) std::snprintf(line, sizeof line, "%5.0f-%-3.0f ms: %d\n", edges[b], edges[b + 1], counts[b]);
    else std::snprintf(line, sizeof line, "%5.0f+    ms: %d\n", edges[b], counts[b]);
    out += line;
  }
  return out;
}

}  // namespace levelplay
