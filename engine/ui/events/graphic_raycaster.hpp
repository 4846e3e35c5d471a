#pragma once
// Finds the UI graphics of one canvas under a screen point: the component sits on the canvas's object
// and answers for what that canvas draws (a nested canvas drawn inline is its parent's; one that
// overrides sorting is drawn on its own and needs a ray caster of its own). A graphic is hit when it
// is active and enabled, a raycast target, not under a canvas group that stops blocking ray casts,
// not clipped away by a rect mask at the point, and the point lies in its rectangle as drawn (turned
// and scaled rectangles included). A group's alpha does not matter: an invisible panel still takes
// taps until its group stops blocking them. While enabled it is registered with the world's event
// system; a disabled ray caster finds nothing, so its canvas takes no taps.

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/ui/events/raycast_result.hpp"

namespace engine {

class Canvas;
struct PointerEventData;

class GraphicRaycaster final : public Component {
 public:
  // Appends the graphics under the point to `results`, topmost first. Nothing while disabled, without
  // a canvas on its object, or for a canvas drawn inline in its parent or into a render texture.
  void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results);
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What a component is to the ray caster, found once per dynamic type (component lookups by cast
  // would dominate a cast among a few hundred elements).
  enum class Kind : unsigned char { Other, Rect, Canvas, Group, Mask, Graphic };
  struct Walk;

  Kind KindOf(const Component& component);
  void Visit(GameObject& go, const Walk& parent, bool isRoot, Vector2 point, int& depth,
             std::vector<RaycastResult>& results);
  void Hit(GameObject& go, Vector2 point, int depth, std::vector<RaycastResult>& results);

  std::vector<std::pair<const std::type_info*, Kind>> kinds_;
};

}  // namespace engine
