#pragma once
// Tween shortcuts for UI rectangles: the anchored position and the size towards a value. The
// rectangle is the tween's target, so its death ends the tween silently.

#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class UiTweens {
 public:
  static Tween AnchorPosTo(RectTransform& rect, Vector2 to, float duration) {
    return Tweens::To(&rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, to, duration);
  }
  static Tween SizeTo(RectTransform& rect, Vector2 to, float duration) {
    return Tweens::To(&rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, to, duration);
  }
};

}  // namespace engine
