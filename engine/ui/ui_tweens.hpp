#pragma once
// Tween shortcuts for UI elements: a rectangle's anchored position, size delta, or drawn size (whole,
// width or height alone, whatever its anchors), a graphic's colour or alpha, a canvas
// group's alpha, each towards a value. The element is the tween's target, so its death ends
// the tween silently.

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
  // The rectangle's size as drawn (its rect's width and height).
  static Tween RectSizeTo(RectTransform& rect, Vector2 to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(
        r, [r]() { return r->GetRect().Size(); },
        [r](const Vector2& v) {
          r->SetSizeWithCurrentAnchors(0, v.x);
          r->SetSizeWithCurrentAnchors(1, v.y);
        },
        to, duration);
  }
  // One axis of it, the other left as it is.
  static Tween WidthTo(RectTransform& rect, float to, float duration) { return AxisTo(rect, 0, to, duration); }
  static Tween HeightTo(RectTransform& rect, float to, float duration) { return AxisTo(rect, 1, to, duration); }
  static Tween ColorTo(Graphic& graphic, Color to, float duration) {
    return Tweens::ColorTo(&graphic, &Graphic::GetColor, &Graphic::SetColor, to, duration);
  }
  static Tween FadeTo(Graphic& graphic, float alpha, float duration) {
    return Tweens::FadeTo(&graphic, &Graphic::GetColor, &Graphic::SetColor, alpha, duration);
  }
  static Tween FadeTo(CanvasGroup& group, float alpha, float duration) {
    return Tweens::To(&group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, duration);
  }

 private:
  static Tween AxisTo(RectTransform& rect, int axis, float to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(
        r, [r, axis]() { return axis == 0 ? r->GetRect().width : r->GetRect().height; },
        [r, axis](const float& v) { r->SetSizeWithCurrentAnchors(axis, v); }, to, duration);
  }
};

}  // namespace engine
