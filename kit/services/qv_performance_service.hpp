#pragma once
// Watches for slow frames while a level is played: a routine on the kit host counts the frames of a
// level's segment whose rate is below the remote minimum (runtime.fps_tag_min_rate); when a segment
// ends with at least runtime.fps_tag_min_spikes such frames it sends "qv_performance_spikes" with
// extra1 = the tag, param1 = the slow frames and param2 = the segment's frames. Runs only while the
// remote configuration enables frame-rate tags. Main thread only.

#include <string>

#include "engine/core/routine.hpp"

namespace YorvoKitInternal {

class YorvoKitHost;

class QVPerformanceService {
 public:
  static QVPerformanceService& Instance();

  void Start(YorvoKitHost* host, int fpsTagEnabled, int minRate, int minSpikes);
  bool IsRunning() const { return routine_.IsRunning(); }

  void StartSegment(const std::string& tag);
  void EndSegment(const std::string& tag);
  void AddFrame(float seconds);

  void Reset();

 private:
  QVPerformanceService() = default;
  engine::Routine Watch();

  engine::RoutineHandle routine_;
  bool enabled_ = false;
  int minRate_ = 20;
  int minSpikes_ = 4;
  std::string tag_;
  bool segmentActive_ = false;
  int frames_ = 0;
  int spikes_ = 0;
};

}  // namespace YorvoKitInternal
