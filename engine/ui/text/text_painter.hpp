#pragma once
// Draws a laid-out text's glyph quads through the compositor: each glyph a quad of its atlas page,
// tinted with the text's colour. Stateless.

#include "engine/core/math/color.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/render/affine2d.hpp"
#include "engine/render/compositor.hpp"
#include "engine/ui/text/text_types.hpp"

namespace engine {

class GlyphAtlas;

class TextPainter {
 public:
  // `layoutToTarget` maps layout space (pixels, y down from the rectangle's top-left corner) to
  // target pixels; `offset` shifts the glyphs in layout space first (an outline's copies). A layout
  // made before the atlas was cleared draws nothing.
  static void Draw(Framebuffer& target, GlyphAtlas& atlas, const TextLayout& layout, const Affine2D& layoutToTarget,
                   Color color, PixelClip clip, Vector2 offset = {}, const MaskBuffer* mask = nullptr,
                   bool visibleOutsideMask = false);
  // An outline effect: the glyphs in `outlineColor` shifted by (±distance.x, ±distance.y), all four
  // corners, under the glyphs themselves.
  static void DrawOutlined(Framebuffer& target, GlyphAtlas& atlas, const TextLayout& layout,
                           const Affine2D& layoutToTarget, Color color, Color outlineColor, Vector2 distance,
                           PixelClip clip, const MaskBuffer* mask = nullptr, bool visibleOutsideMask = false);
};

}  // namespace engine
