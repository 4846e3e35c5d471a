/*
 * Places a rectangle of a texture in world space and answers geometric questions about it. The
 * constructor fixes the rectangle, pivot and scale, and the conversions, the bounds and the random
 * point all derive from those three, so they agree with each other. Two factories build sprites,
 * one from a whole texture and one by painting a shape into a new image. The border is separate
 * state, fitted to the rectangle when it is set, so the rectangle has to be in place first.
 */
#include "engine/render/sprite.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace engine {

// A scale that is zero, negative or NaN fails the comparison and becomes 100, so the divisions by
// it in Size and TexelToLocal stay defined.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

bool Sprite::SetBorder(Vector4 border, const std::string& source) {
  const Vector4 given = border;
  float* sides[4] = {&border.x, &border.y, &border.z, &border.w};
  for (float* side : sides) {
    if (!(*side >= 0.0f)) *side = 0.0f;  // negative or NaN
  }
  // Two opposite sides may at most meet: scale them down together, keeping their proportion.
  auto fit = [](float& a, float& b, float span) {
    // With a width of 100, sides of 80 and 120 add up to 200, so k is 0.5 and they become 40 and
    // 60. An empty span gives k = 0 and removes both sides.
    if (a + b > span) {
      float k = span > 0.0f ? span / (a + b) : 0.0f;
      a *= k;
      b *= k;
    }
  };
  fit(border.x, border.z, rect_.width);
  fit(border.y, border.w, rect_.height);
  border_ = border;
  // A NaN side compares unequal to its replacement 0, so it also counts as clamped.
  bool clamped = border.x != given.x || border.y != given.y || border.z != given.z || border.w != given.w;
  if (clamped) {
    const std::string& name = source.empty() ? AssetName() : source;
    Log::Error("Sprite \"" + name + "\": border (" + fmt::format("{}", given.x) + ", " + fmt::format("{}", given.y) + ", " +
               fmt::format("{}", given.z) + ", " + fmt::format("{}", given.w) + ") does not fit its " +
               std::to_string(static_cast<int>(rect_.width)) + " x " + std::to_string(static_cast<int>(rect_.height)) +
               " texels; clamped to (" + fmt::format("{}", border.x) + ", " + fmt::format("{}", border.y) + ", " +
               fmt::format("{}", border.z) + ", " + fmt::format("{}", border.w) + ")");
  }
  return !clamped;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  // Without a texture the rectangle is 0 x 0, and RandomVisiblePoint then skips its sampling.
  Rect rect(0, 0, texture ? static_cast<float>(texture->Width()) : 0.0f,
            texture ? static_cast<float>(texture->Height()) : 0.0f);
  auto sprite = std::make_shared<Sprite>(texture, rect, Vector2{0.5f, 0.5f}, pixelsPerUnit);
  if (texture) sprite->SetAssetIdentity(texture->AssetPath(), texture->AssetName());
  return sprite;
}

std::shared_ptr<Sprite> Sprite::CreateShape(SpriteShape shape, Color color, int width, int height, float pixelsPerUnit,
                                            Vector2 pivot) {
  width = std::max(1, width);
  height = std::max(1, height);
  RgbaImage image(width, height);
  const std::uint8_t r = static_cast<std::uint8_t>(pixel::ToByte(color.r));
  const std::uint8_t g = static_cast<std::uint8_t>(pixel::ToByte(color.g));
  const std::uint8_t b = static_cast<std::uint8_t>(pixel::ToByte(color.b));
  const float alpha = Mathf::Clamp01(color.a);
  const double cx = width * 0.5, cy = height * 0.5;
  constexpr int kSub = 4;  // 4x4 samples per texel for the ellipse's edge
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float coverage = 1.0f;
      if (shape == SpriteShape::Ellipse) {
        int inside = 0;
        for (int sy = 0; sy < kSub; ++sy) {
          for (int sx = 0; sx < kSub; ++sx) {
            // Dividing by the half size turns the ellipse into a unit circle. In a 2 x 2 image the
            // corner texel has samples at distances 0.875, 0.625, 0.375 and 0.125 from the centre
            // on each axis; 13 of its 16 samples fall inside, a coverage of 0.8125.
            double px = (x + (sx + 0.5) / kSub - cx) / cx;
            double py = (y + (sy + 0.5) / kSub - cy) / cy;
            if (px * px + py * py <= 1.0) ++inside;
          }
        }
        coverage = static_cast<float>(inside) / (kSub * kSub);
      }
      std::uint8_t* p = image.At(x, y);
      // The colour is written at full strength even where coverage is 0; the edge lives in alpha
      // alone.
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = static_cast<std::uint8_t>(pixel::ToByte(alpha * coverage));
    }
  }
  auto sprite = std::make_shared<Sprite>(std::make_shared<Texture>(std::move(image)),
                                         Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), pivot,
                                         pixelsPerUnit);
  sprite->shape_ = shape;
  sprite->shapeColor_ = color;
  return sprite;
}

Bounds Sprite::LocalBounds() const {
  Vector2 size = Size();
  Vector3 min(-pivot_.x * size.x, -pivot_.y * size.y, 0.0f);
  Vector3 max((1.0f - pivot_.x) * size.x, (1.0f - pivot_.y) * size.y, 0.0f);
  return Bounds::FromMinMax(min, max);
}

// The vertical axis flips here. For a rectangle at (10, 20) of 100 x 50 texels, a central pivot
// and 100 texels per unit, local (0.5, 0.25) gives px = 100 and py = 50, which is texel (110, 20),
// the top-right corner.
Vector2 Sprite::LocalToTexel(Vector2 local) const {
  float px = local.x * pixelsPerUnit_ + pivot_.x * rect_.width;   // from the rectangle's left
  float py = local.y * pixelsPerUnit_ + pivot_.y * rect_.height;  // from the rectangle's bottom
  return {rect_.x + px, rect_.y + rect_.height - py};
}

Vector2 Sprite::TexelToLocal(Vector2 texel) const {
  float px = texel.x - rect_.x;
  float py = rect_.y + rect_.height - texel.y;
  return {(px - pivot_.x * rect_.width) / pixelsPerUnit_, (py - pivot_.y * rect_.height) / pixelsPerUnit_};
}

Vector2 Sprite::RandomVisiblePoint(Random& random) const {
  if (texture_ && rect_.width > 0 && rect_.height > 0) {
    // Each try takes two numbers from the generator, so how far its sequence advances depends on
    // the picture.
    for (int attempt = 0; attempt < 32; ++attempt) {
      float tx = rect_.x + random.Range(0.0f, rect_.width);
      float ty = rect_.y + random.Range(0.0f, rect_.height);
      Color c = texture_->GetPixel(static_cast<int>(tx), static_cast<int>(ty));
      if (c.a >= 0.5f) return TexelToLocal({tx, ty});
    }
  }
  return TexelToLocal({rect_.x + rect_.width * 0.5f, rect_.y + rect_.height * 0.5f});
}

}  // namespace engine
