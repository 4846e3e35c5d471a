#pragma once
// Tween shortcuts for sprite renderers: the tint, or only its alpha, towards a value. The renderer is
// the tween's target, so its death ends the tween silently.

#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

class SpriteTweens {
 public:
  static Tween ColorTo(SpriteRenderer& renderer, Color to, float duration) {
    return Tweens::ColorTo(&renderer, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor, to, duration);
  }
  static Tween FadeTo(SpriteRenderer& renderer, float alpha, float duration) {
    return Tweens::FadeTo(&renderer, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor, alpha, duration);
  }
};

}  // namespace engine
