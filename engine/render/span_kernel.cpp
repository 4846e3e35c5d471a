#include "engine/render/span_kernel.hpp"

#include <algorithm>

namespace engine {

namespace {

// How a run is tinted: not at all, with the same weight on every channel (folded into the filter
// weights), or channel by channel.
enum class TintMode { kNone, kUniform, kColour };

template <TintMode kTint>
void BlendSpan(const SpanJob& job) {
  std::int32_t u = job.u, v = job.v;
  const std::uint32_t tr = job.tint[0], tg = job.tint[1], tb = job.tint[2], ta = job.tint[3];
  for (int i = 0; i < job.count; ++i, u += job.du, v += job.dv) {
    int ix = std::clamp(u >> 16, 0, job.maxX);
    int iy = std::clamp(v >> 16, 0, job.maxY);
    std::uint32_t fx = static_cast<std::uint32_t>(u >> 8) & 0xFFu;
    std::uint32_t fy = static_cast<std::uint32_t>(v >> 10) & 0x3Fu;
    const Pixel* p = job.texels + static_cast<std::ptrdiff_t>(iy) * job.stride + ix;
    Pixel t00 = p[0], t01 = p[1], t10 = p[job.stride], t11 = p[job.stride + 1];
    // Horizontal weights and the shift that ends the filter; a uniform tint is folded into them.
    std::uint32_t w0 = 256 - fx, w1 = fx, shift = 14;
    if constexpr (kTint == TintMode::kUniform) {
      w0 = (4 * (256 - fx) * ta) >> 8;
      w1 = (4 * fx * ta) >> 8;
      shift = 16;
    }
    std::uint32_t s[4];
    for (int k = 0; k < 4; ++k) {
      int sh = k * 8;
      std::uint32_t left = ((t00 >> sh) & 0xFFu) * (64 - fy) + ((t10 >> sh) & 0xFFu) * fy;
      std::uint32_t right = ((t01 >> sh) & 0xFFu) * (64 - fy) + ((t11 >> sh) & 0xFFu) * fy;
      s[k] = (left * w0 + right * w1) >> shift;
    }
    if constexpr (kTint == TintMode::kColour) {
      s[0] = (s[0] * tr) >> 8;
      s[1] = (s[1] * tg) >> 8;
      s[2] = (s[2] * tb) >> 8;
      s[3] = (s[3] * ta) >> 8;
    }
    if (job.coverage && (job.coverage[i] != 0) == job.invertCoverage) continue;  // masked away
    if (s[3] == 0) continue;
    std::uint32_t keep = 256 - s[3];
    Pixel d = job.dst[i];
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
      int sh = k * 8;
      std::uint32_t ch = ((((d >> sh) & 0xFFu) * keep) >> 8) + s[k];
      out |= std::min<std::uint32_t>(ch, 255u) << sh;
    }
    job.dst[i] = out;
  }
}

}  // namespace

void BlendSpanPortable(const SpanJob& job) {
  if (!job.tinted) {
    BlendSpan<TintMode::kNone>(job);
  } else if (job.uniformTint) {
    BlendSpan<TintMode::kUniform>(job);
  } else {
    BlendSpan<TintMode::kColour>(job);
  }
}

SpanKernel BestSpanKernel() {
  static const SpanKernel best = [] {
    SpanKernel k = Avx2SpanKernel();
    return k ? k : &BlendSpanPortable;
  }();
  return best;
}

}  // namespace engine
