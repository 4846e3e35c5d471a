/*
 * Decides whether a suspended wait may end, by testing its kind against the frame counter, a clock
 * or the wait's own predicate.
 */
#include "engine/core/wait_condition.hpp"

#include "engine/core/guard.hpp"
#include "engine/core/time_state.hpp"

namespace engine {

bool WaitCondition::Ready(const TimeState& time) const {
  if (kind == Kind::EndOfFrame) return true;
  // A wait begun in frame 7 is refused until frame 8, before its predicate is even called.
  if (time.frameCount <= yieldFrame) return false;
  switch (kind) {
    case Kind::NextFrame: return true;
    case Kind::Frames: return time.frameCount >= targetFrame;
    case Kind::Seconds: return time.time >= targetTime - 1e-6;
    case Kind::Realtime: return time.unscaledTime >= targetTime - 1e-6;
    case Kind::Until:
    case Kind::While: {
      bool value = false;
      // A predicate that fails under Guard ends the wait, so the waiter resumes instead of hanging
      // on it.
      if (!Guard("Exception in wait condition", [&] { value = condition ? condition() : true; })) return true;
      return kind == Kind::Until ? value : !value;
    }
    case Kind::EndOfFrame: return true;
    case Kind::Never: return false;
  }
  return true;
}

}  // namespace engine
