#pragma once
// The easing curves of the tween library: how a tween's progress (0 at its start, 1 at its end) is
// bent before it is applied. `Default` stands for the tween runner's default ease. Names are the
// enumerator names ("Linear", "OutBack", ...), as scene and tuning files write them.

#include <optional>
#include <string_view>

#include "engine/core/field_visitor.hpp"

namespace engine {

enum class Ease {
  Default,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// How a tween repeats: from the start each time, back and forth, or each run continuing from where
// the previous one ended (the end value grows by the change of one run).
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// How a rotation tween reads its Euler angles: the shortest turn to the end angles, or the whole
// difference of the angles, so that 0 to 720 turns twice.
enum class RotateMode { Shortest = 0, Beyond360 = 1 };

class Easing {
 public:
  // The eased progress for progress t (clamped to [0, 1]). `Default` evaluates as the library's
  // built-in default (OutQuad); the runner substitutes its own default before calling this.
  static float Evaluate(Ease ease, float t);
  static std::optional<Ease> Parse(std::string_view name);
  static const char* Name(Ease ease);
};

template <>
struct EnumTraits<Ease> {
  static EnumNames Names();
};
template <>
struct EnumTraits<LoopType> {
  static EnumNames Names();
};
template <>
struct EnumTraits<RotateMode> {
  static EnumNames Names();
};

}  // namespace engine
