#pragma once
// One UI graphic under a screen point, as a ray caster found it. Results are ordered topmost first:
// by the order the canvases are drawn in, then by draw order inside the canvas. Held by handles, so a
// result kept across frames knows when its object is gone.

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"

namespace engine {

class GraphicRaycaster;

struct RaycastResult {
  Handle<GameObject> gameObject;  // the object of the graphic hit
  Handle<GraphicRaycaster> module;
  int sortingOrder = 0;  // of the canvas the graphic belongs to
  int depth = 0;         // draw order inside that canvas: higher draws later, on top
  Vector2 screenPosition;

  bool IsValid() const { return gameObject.IsAlive(); }
};

}  // namespace engine
