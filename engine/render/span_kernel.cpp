#include "engine/render/span_kernel.hpp"

#include <algorithm>

namespace engine {

namespace {

// How a run is tinted: not at all, with the same weight on every channel (folded into the filter
// weights), or channel by channel.
enum class TintMode { kNone, kUniform, kColour };

constexpr std::uint32_t kLanes = 0x00FF00FFu;  // channels 0 and 2 of a pixel, each in a 16-bit lane

// a * wa + b * wb, lane by lane, for two lanes of 16-bit values in a and b: the 64-bit product of
// (a << 32 | b) and (wb << 32 | wa) holds a * wa + b * wb in its high word, as long as b * wa stays
// below 2^32 (its carry would reach that word) and each lane's sum below 2^16.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t wa, std::uint32_t wb) {
  const std::uint64_t weights = static_cast<std::uint64_t>(wb) << 32 | wa;
  return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(a) << 32 | b) * weights) >> 32);
}

// The same integers as the AVX2 loop, two channels at a time in the lanes of ordinary integers:
// channels 0 and 2 ("rb") and 1 and 3 ("ga") are filtered and blended side by side.
template <TintMode kTint>
void BlendSpan(const SpanJob& job) {
  std::int32_t u = job.u, v = job.v;
  const std::uint32_t tr = job.tint[0], tg = job.tint[1], tb = job.tint[2], ta = job.tint[3];
  const Pixel* pairs = job.columnPairs;
  for (int i = 0; i < job.count; ++i, u += job.du, v += job.dv) {
    if (job.coverage && (job.coverage[i] != 0) == job.invertCoverage) continue;  // masked away
    const int ix = std::clamp(u >> 16, 0, job.maxX);
    const int iy = std::clamp(v >> 16, 0, job.maxY);
    const std::uint32_t fx = static_cast<std::uint32_t>(u >> 8) & 0xFFu;
    const std::uint32_t fy = static_cast<std::uint32_t>(v >> 10) & 0x3Fu;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(iy) * job.stride + ix;
    Pixel t00, t01, t10, t11;
    if (pairs) {
      const Pixel* q = pairs + 2 * at;  // left, below-left, right, below-right: one cache line
      t00 = q[0];
      t10 = q[1];
      t01 = q[2];
      t11 = q[3];
    } else {
      const Pixel* p = job.texels + at;
      t00 = p[0];
      t01 = p[1];
      t10 = p[job.stride];
      t11 = p[job.stride + 1];
    }
    // Vertical lerps (weights 64 - fy above, fy below), each lane at most 255 * 64.
    const std::uint32_t above = 64 - fy;
    const std::uint32_t leftRB = Lerp(t00 & kLanes, t10 & kLanes, above, fy);
    const std::uint32_t leftGA = Lerp((t00 >> 8) & kLanes, (t10 >> 8) & kLanes, above, fy);
    const std::uint32_t rightRB = Lerp(t01 & kLanes, t11 & kLanes, above, fy);
    const std::uint32_t rightGA = Lerp((t01 >> 8) & kLanes, (t11 >> 8) & kLanes, above, fy);
    // Horizontal weights and the shift that ends the filter; a uniform tint is folded into them.
    std::uint32_t w0 = 256 - fx, w1 = fx, shift = 14;
    if constexpr (kTint == TintMode::kUniform) {
      w0 = (4 * (256 - fx) * ta) >> 8;
      w1 = (4 * fx * ta) >> 8;
      shift = 16;
    }
    // Channel by channel (the sums need more than 16 bits): left * w0 + right * w1.
    std::uint32_t s0 = Lerp(leftRB & 0xFFFFu, rightRB & 0xFFFFu, w0, w1) >> shift;
    std::uint32_t s2 = Lerp(leftRB >> 16, rightRB >> 16, w0, w1) >> shift;
    std::uint32_t s1 = Lerp(leftGA & 0xFFFFu, rightGA & 0xFFFFu, w0, w1) >> shift;
    std::uint32_t s3 = Lerp(leftGA >> 16, rightGA >> 16, w0, w1) >> shift;
    if constexpr (kTint == TintMode::kColour) {
      s0 = (s0 * tr) >> 8;
      s1 = (s1 * tg) >> 8;
      s2 = (s2 * tb) >> 8;
      s3 = (s3 * ta) >> 8;
    }
    if (s3 == 0) continue;
    // dst * (256 - a) >> 8 + s, clamped to 255, two channels at a time (each product below 2^16).
    const std::uint32_t keep = 256 - s3;
    const Pixel d = job.dst[i];
    std::uint32_t rb = ((((d & kLanes) * keep) >> 8) & kLanes) + (s0 | s2 << 16);
    std::uint32_t ga = (((((d >> 8) & kLanes) * keep) >> 8) & kLanes) + (s1 | s3 << 16);
    rb = (rb | ((rb >> 8) & 0x00010001u) * 0xFFu) & kLanes;
    ga = (ga | ((ga >> 8) & 0x00010001u) * 0xFFu) & kLanes;
    job.dst[i] = rb | ga << 8;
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
