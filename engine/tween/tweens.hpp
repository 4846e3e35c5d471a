#pragma once
// The tween library's face for the current world: tweens of any value through a getter and a setter,
// shortcuts for transforms, sequences, and the kills and rewinds by target. Every tween is made
// running; its settings are chained on the returned handle in the same frame.
//
// A generic tween names its target and how to read and write the value; the getter and setter are
// either callables taking the target (member pointers work: `&CanvasGroup::Alpha`) or callables
// without arguments. So a new kind of shortcut is one line:
//   Tweens::To(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 1.0f, 0.3f);
// The target's death kills the tween before the getter or setter could touch it.

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/math/color.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {

class Transform;

class Tweens {
 public:
  // Tweens the value from what the getter reads when the tween starts to `end` over `duration`
  // seconds. `target` may be null (an untargeted tween lives until it ends or is killed).
  template <class T, class Target, class Get, class Set>
  static Tween To(Target* target, Get getter, Set setter, T end, float duration);

  // Tweens the colour, or only its alpha, through a colour getter and setter (sprite and UI
  // graphic shortcuts are made of these).
  template <class Target, class Get, class Set>
  static Tween ColorTo(Target* target, Get getColor, Set setColor, Color end, float duration);
  template <class Target, class Get, class Set>
  static Tween FadeTo(Target* target, Get getColor, Set setColor, float alpha, float duration);

  static Sequence NewSequence();

  // ---- transform shortcuts (the target is the transform) ----
  static Tween Move(Transform& transform, Vector3 to, float duration);       // world position
  static Tween LocalMove(Transform& transform, Vector3 to, float duration);  // local position
  static Tween Scale(Transform& transform, float to, float duration);        // uniform local scale
  static Tween Scale(Transform& transform, Vector3 to, float duration);      // per-axis local scale
  static Tween Rotate(Transform& transform, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(Transform& transform, Vector3 eulerTo, float duration,
                           RotateMode mode = RotateMode::Shortest);

  // Kills every running tween whose target is `target` or, for an object, one of its components.
  // Returns how many.
  static int Kill(const Object* target, bool complete = false);
  // Rewinds and pauses them. Returns how many.
  static int Rewind(const Object* target, bool includeDelay = true);

  static TweenRunner& Runner();

 private:
  static void Register(std::shared_ptr<detail::TweenNode> node);
  static std::function<void(const Vector3&, Vector3&)> ShortestAngles();
};

template <class T, class Target, class Get, class Set>
Tween Tweens::To(Target* target, Get getter, Set setter, T end, float duration) {
  auto node = std::make_shared<detail::ValueTween<T>>();
  if constexpr (std::is_invocable_v<Get&, Target&>) {
    node->getter = [target, getter]() -> T { return static_cast<T>(std::invoke(getter, *target)); };
  } else {
    node->getter = [getter]() -> T { return static_cast<T>(getter()); };
  }
  if constexpr (std::is_invocable_v<Set&, Target&, const T&>) {
    node->setter = [target, setter](const T& v) { std::invoke(setter, *target, v); };
  } else {
    node->setter = [setter](const T& v) { setter(v); };
  }
  node->endValue = end;
  node->duration = duration > 0.0f ? duration : 0.0;
  if (target) node->SetTarget(const_cast<std::remove_const_t<Target>*>(target));
  Register(node);
  return Tween(node);
}

template <class Target, class Get, class Set>
Tween Tweens::ColorTo(Target* target, Get getColor, Set setColor, Color end, float duration) {
  return To(target, getColor, setColor, end, duration);
}

template <class Target, class Get, class Set>
Tween Tweens::FadeTo(Target* target, Get getColor, Set setColor, float alpha, float duration) {
  return To(
      target, [target, getColor]() -> float { return std::invoke(getColor, *target).a; },
      [target, getColor, setColor](const float& a) {
        Color c = std::invoke(getColor, *target);
        c.a = a;
        std::invoke(setColor, *target, c);
      },
      alpha, duration);
}

}  // namespace engine
