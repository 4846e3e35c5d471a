#pragma once
// How the kit's bridge calls reach the main thread. Calls without a result are posted (run at once
// on the main thread) inside a failure boundary; calls with a result are sent and their caller waits,
// and a failure gives the result type's default. Every failure is reported through HandleError.

#include <exception>
#include <functional>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "kit/services/qv_error_report_scope.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/util/qv_utils.hpp"

namespace YorvoKitInternal {

class QVThreadService {
 public:
  static void RunOnMainThread(std::function<void()> action);

  template <class T>
  static T RunOnMainThreadWithResult(std::function<T()> function);

  // Engine error "[QVThreadService]" + text and the event "qv_tarnell_exception" with extra1 = text
  // (only the line inside a report).
  static void HandleError(const std::string& text);
};

template <class T>
T QVThreadService::RunOnMainThreadWithResult(std::function<T()> function) {
  // Work sent while an error is reported stays part of that report on the main thread.
  bool report = QVErrorReportScope::Active();
  try {
    return QVMainThreadDispatcher::Send<T>([function = std::move(function), report]() -> T {
      QVErrorReportScope scope(report);
      return function();
    });
  } catch (...) {
    HandleError(fmt::format("[RunOnMainThreadWithResult] exception: {0}", QVUtils::ExceptionMessage(std::current_exception())));
    if constexpr (!std::is_void_v<T>) return T{};
  }
}

}  // namespace YorvoKitInternal
