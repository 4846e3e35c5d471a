/*
 * Counts the active report scopes open on each thread.
 */
#include "kit/services/qv_error_report_scope.hpp"

namespace YorvoKitInternal {

namespace {
// A count, not a flag, so closing an inner scope leaves the outer one active.
thread_local int reportDepth = 0;
}

QVErrorReportScope::QVErrorReportScope(bool active) : active_(active) {
  if (active_) ++reportDepth;
}

QVErrorReportScope::~QVErrorReportScope() {
  if (active_) --reportDepth;
}

bool QVErrorReportScope::Active() { return reportDepth > 0; }

}  // namespace YorvoKitInternal
