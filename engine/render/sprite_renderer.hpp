#pragma once
// Draws one sprite at its object's transform, tinted by a colour (with alpha), optionally mirrored.
// Without a sprite it draws nothing and its bounds are an empty box at its position.

#include <memory>

#include "engine/core/math/color.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  Bounds GetBounds() const override;
  void Draw(const RenderContext& context) override;
  bool RecordsQuads() const override { return true; }

  // Serialised: the renderer's fields, then "sprite", "color", "flipX", "flipY".
  void VisitFields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
