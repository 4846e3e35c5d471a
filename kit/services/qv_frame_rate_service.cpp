/*
 * Sums real frame times between StartTag and EndTag and sends the result as one event. The Measure
 * routine feeds AddFrame each frame, and the value is dropped while no tag is open. Only one tag
 * is open at a time: a new StartTag discards the sums of the one before.
 */
#include "kit/services/qv_frame_rate_service.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/yorvo_kit_host.hpp"

namespace YorvoKitInternal {

QVFrameRateService& QVFrameRateService::Instance() {
  static QVFrameRateService instance;
  return instance;
}

void QVFrameRateService::StartReportRoutine(YorvoKitHost* host) {
  if (!host || routine_.IsRunning()) return;
  routine_ = host->StartRoutine(Measure());
}

engine::Routine QVFrameRateService::Measure() {
  for (;;) {
    co_await engine::WaitForNextFrame();
    AddFrame(engine::Time::UnscaledDeltaTime());
  }
}

void QVFrameRateService::StartTag(const std::string& tag) {
  tag_ = tag;
  tagActive_ = true;
  seconds_ = 0.0;
  frames_ = 0;
  slowest_ = 0.0f;
}

void QVFrameRateService::AddFrame(float seconds) {
  // Skipping frames without positive time also keeps slowest_ above zero for the division in
  // EndTag.
  if (!tagActive_ || seconds <= 0.0f) return;
  seconds_ += seconds;
  ++frames_;
  slowest_ = std::max(slowest_, seconds);
}

void QVFrameRateService::EndTag(const std::string& tag) {
  if (!tagActive_ || tag != tag_) return;
  tagActive_ = false;
  // The tag is already closed here, so one without frames ends with no event.
  if (frames_ == 0 || seconds_ <= 0.0) return;
  // For example, 120 frames in 2.0 s give an average of 60, and a slowest frame of 0.05 s gives a
  // lowest rate of 20.
  auto average = static_cast<std::int64_t>(std::lround(frames_ / seconds_));
  auto lowest = static_cast<std::int64_t>(std::lround(1.0 / slowest_));
  QVBridgeManager::Instance().TrackEvent("qv_fps_tag", average, lowest, 0, 0, tag, "", "", "");
}

void QVFrameRateService::Reset() {
  routine_ = {};
  tagActive_ = false;
  tag_.clear();
  seconds_ = 0.0;
  frames_ = 0;
  slowest_ = 0.0f;
}

}  // namespace YorvoKitInternal
