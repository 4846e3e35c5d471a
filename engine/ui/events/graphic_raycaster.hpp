#pragma once
// Finds the UI graphics of one canvas under a screen point: the component sits on the canvas's object
// and answers for the graphics below it (a nested canvas with a ray caster of its own answers for its
// own subtree). A graphic is hit when it is active and enabled, a raycast target, and the point lies
// in its rectangle; a canvas group that does not block ray casts lets the point through everything
// below it. While enabled it is registered with the world's event system, which asks every ray
// caster when a pointer moves; a disabled ray caster finds nothing, so its canvas takes no taps.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/ui/events/raycast_result.hpp"

namespace engine {

class Canvas;
struct PointerEventData;

class GraphicRaycaster final : public Component {
 public:
  // Appends the graphics under the point to `results`, topmost first. Nothing while disabled.
  void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results);
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results);

  // The sorting order of the canvas on this object (0 without one).
  int SortingOrder() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Node {
    GameObject* object;
    Rect rect;
    bool blocked;
  };
  std::vector<Node> stack_;  // reused between casts
};

}  // namespace engine
