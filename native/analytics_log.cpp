#include "native/analytics_log.hpp"

#include "engine/core/log.hpp"

namespace native {

void AnalyticsLog::Append(const nlohmann::ordered_json& line) {
  std::lock_guard lock(mutex_);
  if (path_.empty() || failed_) return;
  if (!out_.is_open()) {
    out_.open(path_, std::ios::app | std::ios::binary);
    if (!out_) {
      failed_ = true;
      engine::Log::Error("[YorvoKitBridge] cannot open the analytics file " + path_ + "; analytics are not kept");
      return;
    }
  }
  // One line per call, compact, so the file reads as JSON lines.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace native
