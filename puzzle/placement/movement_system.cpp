/*
 * Turns touches into positions for one part. OnMouseDown has to come before OnMouseDrag, since it
 * stores the offset that each drag step subtracts. The tweened moves use no touch state; they hand
 * back the tween they start.
 */
#include "puzzle/placement/movement_system.hpp"

#include <utility>

#include "engine/core/math/mathf.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tweens.hpp"

namespace GameModes::Sliced::Core {

namespace {

// An empty function becomes a default callback instead of being wrapped.
engine::TweenCallback Callback(std::function<void()> onComplete) {
  if (!onComplete) return {};
  return engine::TweenCallback(std::move(onComplete));
}

}  // namespace

MovementSystem::MovementSystem(engine::Transform& transform, engine::Camera* camera, engine::Vector3 additionalOffset,
                               float offsetSpeed)
    : _transform(&transform), _camera(camera), _additionalOffset(additionalOffset), _offsetSpeed(offsetSpeed) {}

engine::Vector3 MovementSystem::PointerScreenPosition() {
  if (engine::Input::TouchCount() == 0) return {};
  engine::Vector2 p = engine::Input::GetTouch(0).position;
  return {p.x, p.y, 0.0f};
}

void MovementSystem::OnMouseDown() {
  auto* transform = _transform.Get();
  auto* camera = _camera.Get();
  if (!transform || !camera) return;
  // With the finger at (5,5) and the part at (3,4) the offset is (2,1). A finger later at (6,5),
  // with an additional offset of (0,1), gives the target (4,5).
  _offset = camera->ScreenToWorldPoint(PointerScreenPosition()) - transform->Position();
}

void MovementSystem::OnMouseDrag() {
  auto* transform = _transform.Get();
  auto* camera = _camera.Get();
  if (!transform || !camera) return;
  engine::Vector3 finger = camera->ScreenToWorldPoint(PointerScreenPosition());
  engine::Vector3 target = finger - _offset + _additionalOffset;
  engine::Vector3 current = transform->Position();
  // Far from the finger the part closes deltaTime x speed of the way each step (all of it once that
  // share reaches 1); within 0.1 it lands on the target exactly, so it never creeps.
  if (engine::Vector3::Distance(current, target) > 0.1f) {
    // A step of 0.02 s at speed 10 gives 0.2, so a gap of 5 shrinks to 4. The clamp matters
    // because LerpUnclamped would overshoot the target with a share above 1.
    float t = engine::Mathf::Clamp01(engine::Time::DeltaTime() * _offsetSpeed);
    transform->SetPosition(engine::Vector3::LerpUnclamped(current, target, t));
  } else {
    transform->SetPosition(target);
  }
}

void MovementSystem::SetPosition(engine::Vector3 position) {
  if (auto* transform = _transform.Get()) transform->SetPosition(position);
}

engine::Tween MovementSystem::SetPosition(engine::Vector3 position, float duration, std::function<void()> onComplete) {
  auto* transform = _transform.Get();
  // With the transform gone no move starts: the caller gets a default tween and onComplete never
  // runs.
  if (!transform) return {};
  return engine::Tweens::Move(*transform, position, duration).OnComplete(Callback(std::move(onComplete)));
}

// Same rules as the world move, but the target is relative to the part's parent, as the cells of
// CheckDistanceSystem are.
engine::Tween MovementSystem::SetLocalPosition(engine::Vector3 position, float duration,
                                               std::function<void()> onComplete) {
  auto* transform = _transform.Get();
  if (!transform) return {};
  return engine::Tweens::LocalMove(*transform, position, duration).OnComplete(Callback(std::move(onComplete)));
}

}  // namespace GameModes::Sliced::Core
