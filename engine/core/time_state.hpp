#pragma once
// The frame clock of a world: what Time reports. Written only by the frame loop (and by settings).

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;          // scaled seconds of this frame (clamped by maximumDeltaTime)
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  double time = 0.0;               // scaled seconds since start, at the start of this frame
  double unscaledTime = 0.0;       // real seconds since start, at the start of this frame
  double fixedTime = 0.0;          // scaled time of the last fixed step
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;    // 0 switches the fixed steps off
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;              // frames started so far; the first frame is 1
  int captureFramerate = 0;        // > 0: every frame lasts exactly 1 / captureFramerate seconds
  bool inFixedStep = false;
};

}  // namespace engine
