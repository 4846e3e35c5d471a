/*
 * Builds tweens and sequences for whichever world is current at the call. Each transform shortcut
 * hands To a getter and setter pair, and To makes the node, targets the transform and registers it
 * with the runner. The returned handle refers to that same node, so the rotation shortcuts can
 * still set adjustEnd on it: it is not read until the tween starts.
 */
#include "engine/tween/tweens.hpp"

#include "engine/core/math/mathf.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

TweenRunner& Tweens::Runner() { return TweenRunner::Of(World::Current()); }

void Tweens::Register(std::shared_ptr<detail::TweenNode> node) { Runner().Add(std::move(node)); }

Sequence Tweens::NewSequence() {
  auto node = std::make_shared<detail::SequenceNode>();
  Register(node);
  return Sequence(node);
}

std::function<void(const Vector3&, Vector3&)> Tweens::ShortestAngles() {
  return [](const Vector3& start, Vector3& end) {
    // Each axis ends at the start plus the signed shortest difference: from 350 to 10 the end
    // becomes 370, so the value climbs 20 degrees instead of falling 340. The end may therefore
    // lie outside 0 to 360.
    end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
           start.z + Mathf::DeltaAngle(start.z, end.z)};
  };
}

Tween Tweens::Move(Transform& t, Vector3 to, float duration) {
  return To(&t, &Transform::Position, &Transform::SetPosition, to, duration);
}

Tween Tweens::LocalMove(Transform& t, Vector3 to, float duration) {
  return To(&t, &Transform::LocalPosition, &Transform::SetLocalPosition, to, duration);
}

Tween Tweens::Scale(Transform& t, float to, float duration) { return Scale(t, Vector3(to, to, to), duration); }

Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
  return To(&t, &Transform::LocalScale, &Transform::SetLocalScale, to, duration);
}

Tween Tweens::Rotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode) {
  Tween tween = To(&t, &Transform::EulerAngles, &Transform::SetEulerAngles, eulerTo, duration);
  if (mode == RotateMode::Shortest) {
    // The cast holds because To deduces T from eulerTo, a Vector3; passing another type there
    // would make it undefined behaviour.
    static_cast<detail::ValueTween<Vector3>*>(tween.Node().get())->adjustEnd = ShortestAngles();
  }
  return tween;
}

Tween Tweens::LocalRotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode) {
  Tween tween = To(&t, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, eulerTo, duration);
  if (mode == RotateMode::Shortest) {
    static_cast<detail::ValueTween<Vector3>*>(tween.Node().get())->adjustEnd = ShortestAngles();
  }
  return tween;
}

// A null target matches nothing and returns 0; it does not mean every tween.
int Tweens::Kill(const Object* target, bool complete) { return Runner().KillTweensOf(target, complete); }

int Tweens::Rewind(const Object* target, bool includeDelay) { return Runner().RewindTweensOf(target, includeDelay); }

}  // namespace engine
