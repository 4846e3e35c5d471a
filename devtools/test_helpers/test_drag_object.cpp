/*
 * Moves an object along with the first touch. The press stores the gap between finger and object,
 * and each drag puts the object at the finger's point less that gap. Without a camera or a touch,
 * both leave everything as it is.
 */
#include "devtools/test_helpers/test_drag_object.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"

namespace GameModes::Test {

void TestDragObject::Awake() {
  _camera = engine::Camera::Main();
  if (!_camera) engine::Log::Error("TestDragObject " + Name() + ": the scene has no main camera; the object cannot be dragged");
}

bool TestDragObject::PointerWorld(engine::Vector3& world) const {
  engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return false;
  const auto& touches = engine::InputSystem::Of(GetWorld()).Touches();
  if (touches.empty()) return false;
  const engine::Vector2 p = touches.front().position;
  // The depth of the object as the camera sees it, so the object stays in its own plane.
  const float depth = camera->WorldToScreenPoint(GetTransform().Position()).z;
  world = camera->ScreenToWorldPoint({p.x, p.y, depth});
  return true;
}

void TestDragObject::OnPointerDown() {
  engine::Vector3 world;
  // Grabbed at x = 2 with the object at x = 1.5, the gap is 0.5; a finger at x = 4 then puts it at
  // 3.5.
  if (PointerWorld(world)) _offset = world - GetTransform().Position();
}

void TestDragObject::OnPointerDrag() {
  engine::Vector3 world;
  if (PointerWorld(world)) GetTransform().SetPosition(world - _offset);
}

void TestDragObject::OnPointerUp() { OnMouseUpEvent.Invoke(); }

}  // namespace GameModes::Test
