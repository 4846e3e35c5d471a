#pragma once
// Screen measures the kit hands to the native side, which places its own views in the platform's
// points (1 point = 1 pixel at 160 dpi). Main thread only.

#include "engine/core/math/vector2.hpp"

namespace engine {
class RectTransform;
}

namespace YorvoKitInternal {

class QVDisplayUtils {
 public:
  // The rectangle's lower-left corner and size on the screen, in pixels (origin bottom-left); zero
  // for none.
  static void GetScreenRectPx(const engine::RectTransform* box, engine::Vector2& position, engine::Vector2& size);
  // Pixels to points at the screen's dpi; a dpi of 0 (unknown) counts as 160.
  static engine::Vector2 ConvertPxToPoints(float x, float y);
  // A kit log line with the screen's size in pixels and points, its dpi and its safe area.
  static void LogCurrentResolutionInfo();
};

}  // namespace YorvoKitInternal
