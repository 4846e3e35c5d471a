#pragma once
// When a suspended routine or task may resume: the shared test of the scheduler's waits.

#include <functional>

namespace engine {

struct TimeState;

struct WaitCondition {
  enum class Kind { NextFrame, Frames, Seconds, Realtime, Until, While, EndOfFrame, Never };
  Kind kind = Kind::NextFrame;
  int yieldFrame = 0;      // frame in which the wait began
  int targetFrame = 0;     // Frames: resume once frameCount reaches this
  double targetTime = 0;   // Seconds / Realtime: resume once the clock reaches this
  std::function<bool()> condition;

  // True when the waiter may resume in the routine phase of the current frame. Every wait but
  // EndOfFrame lasts at least until the frame after the one it began in.
  bool Ready(const TimeState& time) const;
};

}  // namespace engine
