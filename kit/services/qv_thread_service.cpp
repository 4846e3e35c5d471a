/*
 * Wraps posted work so that a throw ends in HandleError, which writes an engine error and sends a
 * tracking event. The report state is read before posting and restored around the action, so work
 * queued during a report still counts as part of it.
 */
#include "kit/services/qv_thread_service.hpp"

#include "engine/core/log.hpp"
#include "kit/managers/qv_bridge_manager.hpp"

namespace YorvoKitInternal {

void QVThreadService::RunOnMainThread(std::function<void()> action) {
  if (!action) return;
  bool report = QVErrorReportScope::Active();
  QVMainThreadDispatcher::Post([action = std::move(action), report] {
    QVErrorReportScope scope(report);
    try {
      action();
    } catch (...) {
      auto error = std::current_exception();
      HandleError("[RunOnMainThread] error: " + QVUtils::ExceptionMessage(error) + ", stacktrace: " +
                  QVUtils::StackTrace(error));
    }
  });
}

void QVThreadService::HandleError(const std::string& text) {
  engine::Log::Error("[QVThreadService]" + text);
  // Without this stop, a failure raised while the event is being sent could report itself over and
  // over.
  if (QVErrorReportScope::Active()) return;
  QVErrorReportScope scope;
  QVBridgeManager::Instance().TrackEvent("qv_tarnell_exception", 0, 0, 0, 0, text, "", "", "");
}

}  // namespace YorvoKitInternal
