/*
 * Helpers that read or change a transform passed by reference and keep nothing between calls.
 * Clear and the four side setters return their argument, so calls can be chained. Each setter
 * reads the current offset pair, replaces one coordinate and writes the pair back, so the four can
 * run in any order without undoing each other.
 */
#include "framework/util/transform_extensions.hpp"

#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Quelvar::Core::Extensions {

std::vector<engine::Transform*> TransformExtensions::GetAllChilds(const engine::Transform& parent) {
  return parent.Children();
}

engine::Transform& TransformExtensions::Clear(engine::Transform& transform) {
  for (engine::Transform* child : transform.Children()) transform.GetWorld().Destroy(&child->GetGameObject());
  return transform;
}

engine::Vector3 TransformExtensions::GetPositionOnScreen(const engine::Transform& worldTransform,
                                                        const engine::GameObject& canvasObject) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return {};
  engine::Vector3 screen = camera->WorldToScreenPoint(worldTransform.Position());
  engine::Rect canvas = engine::Rect(0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
  // Without a RectTransform the canvas keeps the screen's size and both factors are 1. With a
  // canvas 960 wide on a screen 1920 wide, sx is 0.5 and screen x 400 becomes 200. Only width and
  // height are used; the rectangle's own x and y do not shift the result.
  if (auto* rect = canvasObject.GetComponent<engine::RectTransform>()) canvas = rect->GetRect();
  float sx = canvas.width / static_cast<float>(engine::Screen::Width());
  float sy = canvas.height / static_cast<float>(engine::Screen::Height());
  return {screen.x * sx, screen.y * sy, 0.0f};
}

engine::RectTransform& TransformExtensions::Left(engine::RectTransform& rt, float value) {
  rt.SetOffsetMin({value, rt.OffsetMin().y});
  return rt;
}

engine::RectTransform& TransformExtensions::Right(engine::RectTransform& rt, float value) {
  // The sign is turned so that a positive value moves the edge inwards: 20 is stored as -20.
  rt.SetOffsetMax({-value, rt.OffsetMax().y});
  return rt;
}

engine::RectTransform& TransformExtensions::Bottom(engine::RectTransform& rt, float value) {
  rt.SetOffsetMin({rt.OffsetMin().x, value});
  return rt;
}

engine::RectTransform& TransformExtensions::Top(engine::RectTransform& rt, float value) {
  rt.SetOffsetMax({rt.OffsetMax().x, -value});
  return rt;
}

}  // namespace Quelvar::Core::Extensions
