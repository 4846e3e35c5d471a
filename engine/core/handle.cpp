/*
 * Logs first, so the line is written whether the assertion aborts or, under NDEBUG, the exception
 * is thrown.
 */
#include "engine/core/handle.hpp"

#include <cassert>

#include "engine/core/log.hpp"

namespace engine::detail {

void DeadHandleAccess() {
  constexpr const char* kText = "A dead or empty handle was dereferenced";
  Log::Error(kText);
  assert(!"A dead or empty handle was dereferenced");
  throw DeadHandleError(kText);
}

}  // namespace engine::detail
