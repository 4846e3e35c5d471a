#pragma once
// Measures the frame rate while a level is played. A routine on the kit host counts every frame's
// real time; between the start and the end of a level's tag it sums them, and at the end it sends
// the event "qv_fps_tag" with extra1 = the tag, param1 = the average frames per second (rounded)
// and param2 = the lowest frames per second of a single frame (rounded). Main thread only.

#include <string>

#include "engine/core/routine.hpp"

namespace YorvoKitInternal {

class YorvoKitHost;

class QVFrameRateService {
 public:
  static QVFrameRateService& Instance();

  // Starts the measuring routine on the host (once; again after the host was lost).
  void StartReportRoutine(YorvoKitHost* host);
  bool IsRunning() const { return routine_.IsRunning(); }

  void StartTag(const std::string& tag);
  // Reports and ends the tag; a tag that was not started is ignored.
  void EndTag(const std::string& tag);

  // One frame of `seconds` real time (the routine calls it each frame).
  void AddFrame(float seconds);

  void Reset();

 private:
  QVFrameRateService() = default;
  engine::Routine Measure();

  engine::RoutineHandle routine_;
  std::string tag_;
  bool tagActive_ = false;
  double seconds_ = 0.0;
  int frames_ = 0;
  float slowest_ = 0.0f;
};

}  // namespace YorvoKitInternal
