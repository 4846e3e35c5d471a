#pragma once
// Moves one part: follows the finger while the part is held (keeping the grab offset, lifted by the
// mode's offset and smoothed by its speed), and tweens it to a position. Held by the part's model.

#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tween.hpp"

namespace GameModes::Sliced::Core {

class MovementSystem {
 public:
  MovementSystem(engine::Transform& transform, engine::Camera* camera, engine::Vector3 additionalOffset,
                 float offsetSpeed);

  // The grab offset: the finger's world point minus the part's world position.
  void OnMouseDown();
  // One drag step towards the finger (see the source for the smoothing rule).
  void OnMouseDrag();
  void OnMouseUp() {}

  void SetPosition(engine::Vector3 position);
  // World (or local) position over `duration` seconds with the default easing; `onComplete` runs
  // when the move ends. The returned tween lets a controller take the part over from the move.
  engine::Tween SetPosition(engine::Vector3 position, float duration, std::function<void()> onComplete);
  engine::Tween SetLocalPosition(engine::Vector3 position, float duration, std::function<void()> onComplete);

  // The pointer as the moves see it: the first touch's screen position with z 0 (the screen's
  // origin while no finger is down; the moves run only inside touch handling).
  static engine::Vector3 PointerScreenPosition();

 private:
  engine::Handle<engine::Transform> _transform;
  engine::Handle<engine::Camera> _camera;
  engine::Vector3 _additionalOffset;
  float _offsetSpeed;
  engine::Vector3 _offset;
};

}  // namespace GameModes::Sliced::Core
