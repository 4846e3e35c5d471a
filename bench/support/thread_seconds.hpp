#pragma once
// CPU time of the calling thread, in seconds: what a frame cost the main thread, without the time the
// shared machine's scheduler took it away.

#include <time.h>

namespace benchsupport {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace benchsupport
