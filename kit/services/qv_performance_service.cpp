/*
 * Start stores the limits and launches the Watch routine, which passes the unscaled length of each
 * frame to AddFrame. StartSegment zeroes the counters and EndSegment judges them, so frames
 * outside a segment count for nothing.
 */
#include "kit/services/qv_performance_service.hpp"

#include "engine/core/time.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/yorvo_kit_host.hpp"

namespace YorvoKitInternal {

QVPerformanceService& QVPerformanceService::Instance() {
  static QVPerformanceService instance;
  return instance;
}

void QVPerformanceService::Start(YorvoKitHost* host, int fpsTagEnabled, int minRate, int minSpikes) {
  enabled_ = fpsTagEnabled == 1;
  minRate_ = minRate;
  minSpikes_ = minSpikes;
  // A second call still replaces the settings above, but a second routine would count each frame
  // twice.
  if (!enabled_ || !host || routine_.IsRunning()) return;
  routine_ = host->StartRoutine(Watch());
}

engine::Routine QVPerformanceService::Watch() {
  for (;;) {
    co_await engine::WaitForNextFrame();
    AddFrame(engine::Time::UnscaledDeltaTime());
  }
}

void QVPerformanceService::StartSegment(const std::string& tag) {
  if (!enabled_) return;
  tag_ = tag;
  segmentActive_ = true;
  frames_ = 0;
  spikes_ = 0;
}

void QVPerformanceService::AddFrame(float seconds) {
  if (!segmentActive_ || seconds <= 0.0f) return;
  ++frames_;
  // With minRate_ at 20, a frame of 0.1 s runs at 10 and is slow; one of 0.04 s runs at 25 and is
  // not.
  if (1.0f / seconds < static_cast<float>(minRate_)) ++spikes_;
}

void QVPerformanceService::EndSegment(const std::string& tag) {
  // An end for another tag leaves the open segment counting.
  if (!segmentActive_ || tag != tag_) return;
  segmentActive_ = false;
  // The second test keeps a limit of 0 from reporting a segment without slow frames.
  if (spikes_ >= minSpikes_ && spikes_ > 0) {
    QVBridgeManager::Instance().TrackEvent("qv_performance_spikes", spikes_, frames_, 0, 0, tag, "", "", "");
  }
}

void QVPerformanceService::Reset() {
  routine_ = {};
  enabled_ = false;
  minRate_ = 20;
  minSpikes_ = 4;
  tag_.clear();
  segmentActive_ = false;
  frames_ = 0;
  spikes_ = 0;
}

}  // namespace YorvoKitInternal
