#pragma once
// Tween shortcuts for labels: the text colour, or its alpha alone, towards a value. The label is the
// tween's target, so its death ends the tween silently.

#include "engine/tween/tweens.hpp"
#include "engine/ui/text/text_label.hpp"

namespace engine {

class TextTweens {
 public:
  static Tween ColorTo(TextLabel& label, Color to, float duration) {
    return Tweens::ColorTo(&label, &TextLabel::GetColor, &TextLabel::SetColor, to, duration);
  }
  static Tween FadeTo(TextLabel& label, float alpha, float duration) {
    return Tweens::FadeTo(&label, &TextLabel::GetColor, &TextLabel::SetColor, alpha, duration);
  }
};

}  // namespace engine
