#pragma once
// Tween shortcuts for UI elements: a rectangle's anchored position and size, a graphic's colour or
// alpha, a canvas group's alpha, each towards a value. The element is the tween's target, so its death
// ends the tween silently.

#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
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
  static Tween ColorTo(Graphic& graphic, Color to, float duration) {
    return Tweens::ColorTo(&graphic, &Graphic::GetColor, &Graphic::SetColor, to, duration);
  }
  static Tween FadeTo(Graphic& graphic, float alpha, float duration) {
    return Tweens::FadeTo(&graphic, &Graphic::GetColor, &Graphic::SetColor, alpha, duration);
  }
  static Tween FadeTo(CanvasGroup& group, float alpha, float duration) {
    return Tweens::To(&group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, duration);
  }
};

}  // namespace engine
