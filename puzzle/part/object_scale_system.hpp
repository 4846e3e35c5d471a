#pragma once
// Scales one transform uniformly with a tween (a part's bounce, held, zone and place scales). Held by
// the part's model; the bounce commands use it too.

#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween.hpp"

namespace GameModes::Sliced::Core {

class ObjectScaleSystem {
 public:
  explicit ObjectScaleSystem(engine::Transform& transform) : _transform(&transform) {}

  // Local scale to (scale, scale, scale) over `duration` seconds (0 jumps, within this frame's tween
  // phase); `onComplete`, when given, runs at the end. The tween is returned so that a controller can
  // stop a scale change it takes over from.
  engine::Tween SetScale(float scale, float duration, std::function<void()> onComplete = {});

 private:
  engine::Handle<engine::Transform> _transform;
};

}  // namespace GameModes::Sliced::Core
