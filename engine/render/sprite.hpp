#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale (pixels per world unit). Shared by the
// renderers that show it (an asset). A solid-shape sprite (a rectangle or an ellipse of one colour)
// makes its own texture; tests and placeholder art describe such sprites in JSON (see README.md).

#include <memory>
#include <string>

#include "engine/core/asset.hpp"
#include "engine/core/math/bounds.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector4.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Random;

enum class SpriteShape { None, Rectangle, Ellipse };

class Sprite : public Asset {
 public:
  // `rect` in texels from the texture's top-left corner; `pivot` normalised, (0, 0) the rectangle's
  // bottom-left corner and (1, 1) its top-right; `pixelsPerUnit` > 0.
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

  // The whole texture, pivot in the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
  // A width x height texel shape of one colour (the ellipse's edge is anti-aliased).
  static std::shared_ptr<Sprite> CreateShape(SpriteShape shape, Color color, int width, int height,
                                             float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f});

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const Rect& TextureRect() const { return rect_; }
  const Vector2& Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  SpriteShape Shape() const { return shape_; }

  // The nine-slice border in texels: x left, y bottom, z right, w top (zero: none). Sliced UI images
  // keep the corners at their size and stretch the edges and the centre.
  const Vector4& Border() const { return border_; }
  bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
  // A negative side becomes 0; sides that together exceed the rectangle are scaled down to fit it.
  // Either is logged as an error naming `source` (the sprite's name when empty). False when clamped.
  bool SetBorder(Vector4 border, const std::string& source = "");
  Color ShapeColor() const { return shapeColor_; }

  // Size in world units (at scale 1).
  Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // The box in the sprite's own space (units, the pivot at the origin, y up); z extent 0.
  Bounds LocalBounds() const;
  // Sprite space (units, y up, pivot at origin) to texel space of the texture (y down).
  Vector2 LocalToTexel(Vector2 local) const;
  Vector2 TexelToLocal(Vector2 texel) const;
  // A random point of the sprite's visible area (alpha at least one half), in sprite space; the
  // rectangle's centre when no such point is found after a few tries.
  Vector2 RandomVisiblePoint(Random& random) const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  SpriteShape shape_ = SpriteShape::None;
  Vector4 border_;
  Color shapeColor_;
};

}  // namespace engine
