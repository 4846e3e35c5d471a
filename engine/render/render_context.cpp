/*
 * Turns a sprite into one textured quad with the context's mask and clip, and either draws it at
 * once or keeps it in record for the render system's bands. A quad for which Prepare returns false
 * is dropped.
 */
#include "engine/render/render_context.hpp"

#include "engine/render/sprite.hpp"

namespace engine {

void RenderContext::DrawSprite(const Sprite& sprite, const Affine2D& localToTarget, Color tint, bool flipX,
                               bool flipY) const {
  if (!sprite.GetTexture()) return;
  const Rect& r = sprite.TextureRect();
  const Vector2& pivot = sprite.Pivot();
  const float inv = 1.0f / sprite.PixelsPerUnit();
  // Texel (x down the rows) to sprite space: from the rectangle's corner, the pivot at the origin.
  float sx = inv * (flipX ? -1.0f : 1.0f);
  float sy = -inv * (flipY ? -1.0f : 1.0f);
  // The pivot's texel must land on the origin, flipped or not. A 32 by 32 rectangle at (0,0) with
  // a centred pivot and 16 pixels per unit gives ox = -1 and oy = 1, so texel (0,0) maps to (-1,1)
  // and (32,32) to (1,-1).
  float ox = -(r.x + pivot.x * r.width) * sx;
  float oy = (r.y + r.height - pivot.y * r.height) * inv * (flipY ? -1.0f : 1.0f);
  Affine2D texelToLocal{sx, 0.0f, 0.0f, sy, ox, oy};
  QuadDraw quad;
  quad.texture = sprite.GetTexture().get();
  quad.source = r;
  quad.texelToTarget = localToTarget * texelToLocal;
  quad.tint = tint;
  quad.mask = mask;
  quad.visibleOutsideMask = visibleOutsideMask;
  if (!record) {
    Compositor::DrawQuad(target, quad, clip);
    return;
  }
  RecordedQuad kept{quad, clip};
  if (Compositor::Prepare(target, quad, clip, kept.firstRow, kept.endRow)) record->push_back(kept);
}

}  // namespace engine
