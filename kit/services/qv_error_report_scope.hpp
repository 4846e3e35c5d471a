#pragma once
// Marks the work done while the kit reports one of its own errors (the error log line and the
// "qv_tarnell_exception" event). Reporting goes through the same bridge calls that may have failed,
// so an error raised inside a report is only logged, never reported again: no recursion. The mark is
// per thread, and work posted to the main thread during a report carries it along.

namespace YorvoKitInternal {

class QVErrorReportScope {
 public:
  explicit QVErrorReportScope(bool active = true);
  ~QVErrorReportScope();
  QVErrorReportScope(const QVErrorReportScope&) = delete;
  QVErrorReportScope& operator=(const QVErrorReportScope&) = delete;

  // True while this thread is inside a report.
  static bool Active();

 private:
  bool active_;
};

}  // namespace YorvoKitInternal
