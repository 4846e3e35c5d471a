/*
 * Starts a uniform scale tween on one transform; if that transform is gone, it returns an empty
 * tween and onComplete does not run.
 */
#include "puzzle/part/object_scale_system.hpp"

#include <utility>

#include "engine/tween/tweens.hpp"

namespace GameModes::Sliced::Core {

engine::Tween ObjectScaleSystem::SetScale(float scale, float duration, std::function<void()> onComplete) {
  auto* transform = _transform.Get();
  if (!transform) return {};
  engine::Tween tween = engine::Tweens::Scale(*transform, scale, duration);
  if (onComplete) tween.OnComplete(engine::TweenCallback(std::move(onComplete)));
  return tween;
}

}  // namespace GameModes::Sliced::Core
