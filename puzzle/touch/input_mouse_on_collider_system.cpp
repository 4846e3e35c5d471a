/*
 * Passes the three touch calls on a part to its listeners, checking each event first so a part
 * without handlers ignores touches.
 */
#include "puzzle/touch/input_mouse_on_collider_system.hpp"

namespace GameModes::Touch {

void InputMouseOnColliderSystem::OnTouchDown() {
  if (!MouseDownEvent.Empty()) MouseDownEvent.Invoke();
}

void InputMouseOnColliderSystem::OnTouchDrag() {
  if (!MouseDragEvent.Empty()) MouseDragEvent.Invoke();
}

void InputMouseOnColliderSystem::OnTouchUp() {
  if (!MouseUpEvent.Empty()) MouseUpEvent.Invoke();
}

}  // namespace GameModes::Touch
