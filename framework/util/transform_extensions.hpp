#pragma once
// Operations on transforms: the direct children, destroying them, and (for UI rectangles) setting
// one side's offset. Static and stateless.

#include <vector>

#include "engine/core/math/vector3.hpp"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quelvar::Core::Extensions {

class TransformExtensions {
 public:
  // The direct children in sibling order.
  static std::vector<engine::Transform*> GetAllChilds(const engine::Transform& parent);
  // Destroys the object of every direct child (deferred to the end of the frame, detached at once).
  static engine::Transform& Clear(engine::Transform& transform);
  // The main camera's screen point of the transform's world position, scaled from screen pixels to
  // the canvas rectangle's units; z is 0. Zero when there is no main camera.
  static engine::Vector3 GetPositionOnScreen(const engine::Transform& worldTransform, const engine::GameObject& canvasObject);
  // One side of a UI rectangle: the lower-left offset's x (Left) or y (Bottom) becomes value, the
  // upper-right offset's x (Right) or y (Top) becomes -value; the other coordinate stays.
  static engine::RectTransform& Left(engine::RectTransform& rt, float value);
  static engine::RectTransform& Right(engine::RectTransform& rt, float value);
  static engine::RectTransform& Bottom(engine::RectTransform& rt, float value);
  static engine::RectTransform& Top(engine::RectTransform& rt, float value);
};

}  // namespace Quelvar::Core::Extensions
