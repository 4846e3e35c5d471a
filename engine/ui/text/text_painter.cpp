/*
 * Each glyph of a layout becomes one compositor quad: tint and mask are set once for the whole
 * text, while texture, source and transform change per glyph. Outlined text is the same drawing
 * run five times.
 */
#include "engine/ui/text/text_painter.hpp"

#include "engine/ui/text/glyph_atlas.hpp"

namespace engine {

void TextPainter::Draw(Framebuffer& target, GlyphAtlas& atlas, const TextLayout& layout, const Affine2D& layoutToTarget,
                       Color color, PixelClip clip, Vector2 offset, const MaskBuffer* mask, bool visibleOutsideMask) {
  if (layout.atlasGeneration != atlas.Generation() || color.a <= 0.0f) return;
  QuadDraw quad;
  quad.tint = color;
  quad.mask = mask;
  quad.visibleOutsideMask = visibleOutsideMask;
  for (const GlyphQuad& q : layout.quads) {
    quad.texture = &atlas.Page(q.page);
    quad.source = Rect(static_cast<float>(q.sourceX), static_cast<float>(q.sourceY), static_cast<float>(q.width),
                       static_cast<float>(q.height));
    // Taking off the source corner makes the atlas position cancel out. A glyph at texel (64, 32)
    // placed at (10, 5) is translated by (-54, -27), so that texel lands on (10, 5) before
    // `layoutToTarget` applies.
    quad.texelToTarget = layoutToTarget * Affine2D::Translation(q.x + offset.x - static_cast<float>(q.sourceX),
                                                                q.y + offset.y - static_cast<float>(q.sourceY));
    Compositor::DrawQuad(target, quad, clip);
  }
}

void TextPainter::DrawOutlined(Framebuffer& target, GlyphAtlas& atlas, const TextLayout& layout,
                               const Affine2D& layoutToTarget, Color color, Color outlineColor, Vector2 distance,
                               PixelClip clip, const MaskBuffer* mask, bool visibleOutsideMask) {
  const Vector2 corners[4] = {{distance.x, distance.y}, {distance.x, -distance.y}, {-distance.x, distance.y},
                              {-distance.x, -distance.y}};
  // The shifted copies go first, so the glyphs drawn afterwards cover them and only the rim shows.
  for (Vector2 c : corners) Draw(target, atlas, layout, layoutToTarget, outlineColor, clip, c, mask, visibleOutsideMask);
  Draw(target, atlas, layout, layoutToTarget, color, clip, {}, mask, visibleOutsideMask);
}

}  // namespace engine
