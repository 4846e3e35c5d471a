#pragma once
// The inner loop of the compositor: one horizontal run of framebuffer pixels, each sampled bilinearly
// from a texture (premultiplied, bordered; see Texture::Samples), tinted, cut by a mask and blended
// over the framebuffer ("source over", premultiplied). Two implementations compute exactly the same
// integers: a portable one and an AVX2 one that the compositor picks at run time when the processor
// has it.
//
// Arithmetic (8-bit channels): vertical lerps with 6-bit weights (64ths of a texel), then the
// horizontal lerp with 8-bit weights, truncated once; the tint multiplies by a weight in 0..256; the
// mask is a hard stencil (a pixel is in or out); the blend keeps dst * (256 - a) >> 8 of the
// framebuffer, so that an opaque source (a = 255) replaces it exactly (dst < 256) and a transparent
// one leaves it untouched. A tint with the same weight t on every channel (a white colour with an
// alpha: fades) is folded into the horizontal weights instead, 4 (256 - fx) * t >> 8 and
// 4 fx * t >> 8, with the filtered sum shifted down by 16: one multiply per pixel instead of one
// per channel.

#include <cstdint>

#include "engine/render/pixel.hpp"

namespace engine {

struct SpanJob {
  const Pixel* texels = nullptr;       // top-left of the bordered texture
  const Pixel* columnPairs = nullptr;  // the same as column pairs (Texture::Samples)
  int stride = 0;                 // texels per row
  int maxX = 0;                   // largest valid left column of a 2x2 sample (width - 2)
  int maxY = 0;                   // largest valid top row of a 2x2 sample (height - 2)
  // Sample position of the first pixel and its change per pixel, 16.16 fixed point, in bordered
  // texel space where texel (i, j)'s centre is at (i, j).
  std::int32_t u = 0, v = 0, du = 0, dv = 0;
  // Tint weights r, g, b, a in 0..256, premultiplied; all 256 leaves the texels as they are.
  std::uint16_t tint[4] = {256, 256, 256, 256};
  bool tinted = false;
  // Tinted with the same weight (below 256) on all four channels: folded into the filter.
  bool uniformTint = false;
  // Per-pixel mask coverage for the run (0 out, anything else in), or nullptr; inverted for
  // renderers that show outside their masks.
  const std::uint8_t* coverage = nullptr;
  bool invertCoverage = false;
  Pixel* dst = nullptr;
  int count = 0;
};

using SpanKernel = void (*)(const SpanJob& job);

void BlendSpanPortable(const SpanJob& job);
// nullptr when this build or this processor has no AVX2.
SpanKernel Avx2SpanKernel();
// The fastest kernel this processor runs.
SpanKernel BestSpanKernel();

}  // namespace engine
