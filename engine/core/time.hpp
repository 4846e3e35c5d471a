#pragma once
// The static face of the current world's frame clock (see TimeState).

namespace engine {

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float TimeSinceStart();           // scaled seconds
  static float UnscaledTimeSinceStart();   // real seconds
  static double TimeAsDouble();
  static double UnscaledTimeAsDouble();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int FrameCount();
  static int CaptureFramerate();
  static void SetCaptureFramerate(int fps);
  static bool InFixedStep();
};

}  // namespace engine
