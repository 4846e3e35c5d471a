#pragma once
// What the event system knows of one pointer (a finger, or the mouse as finger 0) while it is down:
// where it is, where it went down, what it pressed, drags and hovers. Handed to the pointer handlers.
// Every object in it is held by a handle, so a handler that destroys one leaves the rest safe.

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/ui/events/raycast_result.hpp"

namespace engine {

struct PointerEventData {
  int pointerId = -1;
  Vector2 position;       // screen pixels from the bottom-left corner
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where it went down

  RaycastResult currentRaycast;  // the topmost graphic under it this frame (invalid: none)
  RaycastResult pressRaycast;    // the topmost graphic under it when it went down

  Handle<GameObject> pointerEnter;  // the deepest object it is over
  Handle<GameObject> pointerPress;  // the object that heard its down (and hears its up and click)
  Handle<GameObject> pointerDrag;   // the object that drags with it
  bool dragging = false;
  bool eligibleForClick = false;  // a lift over pointerPress is a click
  // The objects it is over, the deepest first: the graphic hit and its ancestors.
  std::vector<Handle<GameObject>> hovered;
};

}  // namespace engine
