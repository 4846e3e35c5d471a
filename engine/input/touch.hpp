#pragma once
// One finger on the screen as the frame sees it. Positions are screen pixels from the bottom-left
// corner. A finger's phases: Began in the frame it touches down, then Moved or Stationary in each
// later frame, and Ended (lifted) or Canceled (taken away by the system) in its last frame.

#include "engine/core/field_visitor.hpp"
#include "engine/core/math/vector2.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

template <>
struct EnumTraits<TouchPhase> {
  static EnumNames Names() {
    return {{0, "Began"}, {1, "Moved"}, {2, "Stationary"}, {3, "Ended"}, {4, "Canceled"}};
  }
};

struct Touch {
  int fingerId = -1;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame (zero when it began)
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
