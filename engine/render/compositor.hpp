#pragma once
// The software compositor's drawing operations: a textured quad (a rectangle of a texture under any
// affine map: translation, rotation, scale, flips) blended into a framebuffer with a tint and an
// optional mask, and the rasterising of a mask shape. Renderers, masks, particle systems and (later)
// UI canvases all draw through these. Stateless. DrawQuad may run on several threads at once for
// quads readied by Prepare (their texture's caches built) that draw into different rows.

#include "engine/core/math/color.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/render/affine2d.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/render/mask_buffer.hpp"
#include "engine/render/span_kernel.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// Pixels [x0, x1) x [y0, y1) of a target; everything is clipped to it.
struct PixelClip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  static PixelClip Whole(int width, int height) { return {0, 0, width, height}; }
};

struct QuadDraw {
  const Texture* texture = nullptr;
  // The part of the texture, in texels from the top-left corner.
  Rect source;
  // Texel space (x right, y down, texel (i, j) covering [i, i+1] x [j, j+1]) to target pixels (x
  // right, y down, pixel (i, j) covering the same unit square).
  Affine2D texelToTarget;
  Color tint = Color::White();
  // With a mask the quad shows only where the mask covers (or only where it does not). The mask must
  // have the target's size: a quad with another mask is refused (an error line, nothing drawn), since
  // drawing it unmasked would show what the mask hides.
  const MaskBuffer* mask = nullptr;
  bool visibleOutsideMask = false;
};

class Compositor {
 public:
  // Bilinear sampling, "source over" blending, premultiplied. Pixels whose centres fall within half a
  // texel of the source rectangle are drawn, so edges fade over one texel rather than stair-step.
  static void DrawQuad(Framebuffer& target, const QuadDraw& quad, PixelClip clip);
  static void DrawQuad(Framebuffer& target, const QuadDraw& quad) {
    DrawQuad(target, quad, PixelClip::Whole(target.Width(), target.Height()));
  }

  // Readies a quad to be drawn later, possibly from other threads: builds what DrawQuad reads of its
  // texture, and gives the rows [firstRow, endRow) it can touch within the clip. False when it would
  // draw nothing (an error is logged for a mask of another size than the target). Main thread.
  static bool Prepare(const Framebuffer& target, const QuadDraw& quad, PixelClip clip, int& firstRow, int& endRow);

  // Adds the shape of `source` to the mask: pixels where the sampled alpha exceeds `alphaCutoff`.
  static void AddToMask(MaskBuffer& mask, const Texture& texture, Rect source, const Affine2D& texelToTarget,
                        float alphaCutoff);

  // The kernel used by DrawQuad; tests may pin the portable one.
  static void SetKernel(SpanKernel kernel);
  static SpanKernel Kernel();
};

}  // namespace engine
