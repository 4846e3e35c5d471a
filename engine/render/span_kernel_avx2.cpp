// The AVX2 form of the compositor's span loop: eight pixels per step, the same integer arithmetic as
// BlendSpanPortable. A pixel's 2x2 sample is one 16-byte read (Texture::Samples::columnPairs); the
// eight reads are turned into one register per channel (each 32-bit lane one pixel's four texels of
// that channel), so every per-pixel value (weights, coverage) lines up with its lane and nothing is
// broadcast pixel by pixel. Blending runs on 16-bit channels, red with blue and green with alpha.
// Built with a per-function target, so the rest of the engine keeps the baseline instruction set;
// chosen at run time only when the processor reports AVX2.

#include "engine/render/span_kernel.hpp"

#include <cstring>  // memcpy of the coverage bytes

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PUZZLE_SPAN_AVX2 1
#endif

namespace engine {

#ifdef PUZZLE_SPAN_AVX2
namespace {

#define PUZZLE_AVX2 __attribute__((target("avx2")))

// How a run is tinted: not at all, with the same weight on every channel (folded into the filter
// weights), or channel by channel.
constexpr int kNoTint = 0, kUniformTint = 1, kColourTint = 2;

struct Constants {
  __m256i toChannels;   // a 2x2 sample's bytes regrouped channel by channel
  __m256i fractionByte; // byte 1 of each lane (the top bits of a 16.16 fraction) into both of its words
  __m256i horizontal;   // word multipliers (-4, 4) and offsets (1024, 0): weights 4 (256 - fx), 4 fx
  __m256i horizontalBase;
  __m256i alphaWords;   // each lane's alpha word (the high word of green-alpha) into both words
  __m256i highBytes;
  __m256i sampleIndex;  // word multipliers (2, 2 * stride): a sample's place in column pairs
  __m256i tintRB, tintGA;  // words (r, b) and (g, a); for a uniform tint, t << 8 in every word
};

// Where the 2x2 samples of eight pixels start in the column pairs (in pixels), from their 16.16
// positions. Unclamped only where the caller knows every position lies inside the texture.
template <bool kClamp>
PUZZLE_AVX2 inline __m256i SampleIndices(const Constants& k, __m256i uu, __m256i vv, const SpanJob& job) {
  __m256i xy;  // the sample's top-left texel: x in the low word, y in the high word
  if constexpr (kClamp) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(uu, 16), zero), _mm256_set1_epi32(job.maxX));
    __m256i iy = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vv, 16), zero), _mm256_set1_epi32(job.maxY));
    xy = _mm256_or_si256(ix, _mm256_slli_epi32(iy, 16));
  } else {
    xy = _mm256_blend_epi16(_mm256_srli_epi32(uu, 16), vv, 0xAA);
  }
  return _mm256_madd_epi16(xy, k.sampleIndex);
}

// Pixels a and b of the block's samples, one per 128-bit half.
PUZZLE_AVX2 inline __m256i LoadPair(const Pixel* pairs, const int* at, int a, int b) {
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + at[a]));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + at[b]));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Eight pixels over `d` (the framebuffer's eight pixels): their samples (indices in `at`), their
// positions uu, vv for the weights, and their coverage bytes.
template <int kTint, bool kMasked>
PUZZLE_AVX2 inline __m256i EightPixels(const Constants& k, const Pixel* pairs, const int* at, __m256i uu, __m256i vv,
                                       const std::uint8_t* coverage, bool invert, __m256i d) {
  // Samples of pixels (0 4), (1 5), (2 6), (3 7), each as 16 bytes r00 r10 r01 r11 g.. b.. a..;
  // two rounds of interleaving give one channel per register with pixel i in lane i.
  __m256i p0 = _mm256_shuffle_epi8(LoadPair(pairs, at, 0, 4), k.toChannels);
  __m256i p1 = _mm256_shuffle_epi8(LoadPair(pairs, at, 1, 5), k.toChannels);
  __m256i p2 = _mm256_shuffle_epi8(LoadPair(pairs, at, 2, 6), k.toChannels);
  __m256i p3 = _mm256_shuffle_epi8(LoadPair(pairs, at, 3, 7), k.toChannels);
  __m256i q0 = _mm256_unpacklo_epi32(p0, p1), q1 = _mm256_unpackhi_epi32(p0, p1);
  __m256i q2 = _mm256_unpacklo_epi32(p2, p3), q3 = _mm256_unpackhi_epi32(p2, p3);
  __m256i r = _mm256_unpacklo_epi64(q0, q2), g = _mm256_unpackhi_epi64(q0, q2);
  __m256i b = _mm256_unpacklo_epi64(q1, q3), a = _mm256_unpackhi_epi64(q1, q3);
  // Vertical weights: bytes (64 - fy, fy) in both words of a lane, for the multiply-add of byte
  // pairs (top, bottom); fy is the top six bits of the fraction: fy * 255 + 64 is fy in the high
  // byte and 64 - fy in the low one.
  __m256i fy = _mm256_srli_epi16(_mm256_shuffle_epi8(vv, k.fractionByte), 2);
  __m256i wv = _mm256_add_epi16(_mm256_mullo_epi16(fy, _mm256_set1_epi16(255)), _mm256_set1_epi16(64));
  // Horizontal weights: words 4 (256 - fx), 4 fx, so that the multiply-add of (left, right) leaves
  // the filtered channel (>> 14) in the lane's high word.
  __m256i fx = _mm256_shuffle_epi8(uu, k.fractionByte);
  __m256i wh = _mm256_add_epi16(_mm256_mullo_epi16(fx, k.horizontal), k.horizontalBase);
  if constexpr (kTint == kUniformTint) wh = _mm256_mulhi_epu16(wh, k.tintRB);  // w * t >> 8
  r = _mm256_madd_epi16(_mm256_maddubs_epi16(r, wv), wh);
  g = _mm256_madd_epi16(_mm256_maddubs_epi16(g, wv), wh);
  b = _mm256_madd_epi16(_mm256_maddubs_epi16(b, wv), wh);
  a = _mm256_madd_epi16(_mm256_maddubs_epi16(a, wv), wh);
  __m256i rb = _mm256_blend_epi16(_mm256_srli_epi32(r, 16), b, 0xAA);  // words (r, b) per lane
  __m256i ga = _mm256_blend_epi16(_mm256_srli_epi32(g, 16), a, 0xAA);  // words (g, a)
  if constexpr (kTint == kColourTint) {
    rb = _mm256_srli_epi16(_mm256_mullo_epi16(rb, k.tintRB), 8);
    ga = _mm256_srli_epi16(_mm256_mullo_epi16(ga, k.tintGA), 8);
  }
  if constexpr (kMasked) {
    // The stencil: a hidden pixel's source is cleared, which leaves the framebuffer as it was.
    long long packed;
    std::memcpy(&packed, coverage, 8);
    __m128i hidden = _mm_cmpeq_epi8(_mm_cvtsi64_si128(packed), _mm_setzero_si128());
    if (invert) hidden = _mm_xor_si128(hidden, _mm_set1_epi8(-1));
    __m256i h = _mm256_cvtepi8_epi32(hidden);
    rb = _mm256_andnot_si256(h, rb);
    ga = _mm256_andnot_si256(h, ga);
  }
  // Source over destination: d * (256 - a) >> 8, plus s. The destination's channels go in as d << 8
  // (each in the high byte of its word), so one high multiply does the shift.
  __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), _mm256_shuffle_epi8(ga, k.alphaWords));
  __m256i dRB = _mm256_slli_epi16(d, 8);
  __m256i dGA = _mm256_and_si256(d, k.highBytes);
  __m256i outRB = _mm256_add_epi16(_mm256_mulhi_epu16(dRB, keep), rb);
  __m256i outGA = _mm256_add_epi16(_mm256_mulhi_epu16(dGA, keep), ga);
  // The clamp of the portable loop, which valid premultiplied pixels never reach.
  const __m256i c255 = _mm256_set1_epi16(255);
  outRB = _mm256_min_epu16(outRB, c255);
  outGA = _mm256_min_epu16(outGA, c255);
  return _mm256_or_si256(outRB, _mm256_slli_epi32(outGA, 8));
}

PUZZLE_AVX2 inline __m256i Lanes(std::int32_t start, std::int32_t step, int first) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_add_epi32(_mm256_set1_epi32(start + step * first), _mm256_mullo_epi32(lane, _mm256_set1_epi32(step)));
}

// Whole blocks of eight pixels in [begin, end); end - begin is a multiple of eight. The sample
// indices of a block are worked out one block ahead, so its reads need not wait for them; two
// blocks per turn keep the two index buffers in fixed places.
template <bool kClamp, int kTint, bool kMasked>
PUZZLE_AVX2 void Blocks(const Constants& constants, const SpanJob& jobRef, int begin, int end) {
  // Local copies: the framebuffer stores could otherwise alias them and force reloads.
  const Constants k = constants;
  const SpanJob job = jobRef;
  __m256i uu = Lanes(job.u, job.du, begin);
  __m256i vv = Lanes(job.v, job.dv, begin);
  const __m256i du8 = _mm256_set1_epi32(job.du * 8);
  const __m256i dv8 = _mm256_set1_epi32(job.dv * 8);
  Pixel* dst = job.dst;
  const std::uint8_t* coverage = job.coverage;
  alignas(32) int at0[8];
  alignas(32) int at1[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at0), SampleIndices<kClamp>(k, uu, vv, job));
  int i = begin;
  for (; i + 16 <= end; i += 16) {
    __m256i u1 = _mm256_add_epi32(uu, du8), v1 = _mm256_add_epi32(vv, dv8);
    _mm256_store_si256(reinterpret_cast<__m256i*>(at1), SampleIndices<kClamp>(k, u1, v1, job));
    // Read the indices back from memory rather than extract them lane by lane: loads are cheaper.
    asm volatile("" : "+m"(at0), "+m"(at1));
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(out, EightPixels<kTint, kMasked>(k, job.columnPairs, at0, uu, vv,
                                                           kMasked ? coverage + i : nullptr, job.invertCoverage,
                                                           _mm256_loadu_si256(out)));
    uu = _mm256_add_epi32(u1, du8);
    vv = _mm256_add_epi32(v1, dv8);
    _mm256_store_si256(reinterpret_cast<__m256i*>(at0), SampleIndices<kClamp>(k, uu, vv, job));
    asm volatile("" : "+m"(at0), "+m"(at1));
    out = reinterpret_cast<__m256i*>(dst + i + 8);
    _mm256_storeu_si256(out, EightPixels<kTint, kMasked>(k, job.columnPairs, at1, u1, v1,
                                                           kMasked ? coverage + i + 8 : nullptr, job.invertCoverage,
                                                           _mm256_loadu_si256(out)));
  }
  if (i < end) {
    asm volatile("" : "+m"(at0));
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(out, EightPixels<kTint, kMasked>(k, job.columnPairs, at0, uu, vv,
                                                           kMasked ? coverage + i : nullptr, job.invertCoverage,
                                                           _mm256_loadu_si256(out)));
  }
}

// The last, partial block: the framebuffer read and written through a lane mask, so that nothing
// beyond the run is touched.
template <int kTint, bool kMasked>
PUZZLE_AVX2 void Tail(const Constants& k, const SpanJob& job, int first) {
  const int left = job.count - first;
  __m256i uu = Lanes(job.u, job.du, first);
  __m256i vv = Lanes(job.v, job.dv, first);
  alignas(32) int at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), SampleIndices<true>(k, uu, vv, job));
  asm volatile("" : "+m"(at));
  std::uint8_t cover[8] = {};
  if constexpr (kMasked) {
    for (int i = 0; i < left; ++i) cover[i] = job.coverage[first + i];
  }
  const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  auto* out = reinterpret_cast<int*>(job.dst + first);
  __m256i d = _mm256_maskload_epi32(out, lanes);
  _mm256_maskstore_epi32(out, lanes,
                         EightPixels<kTint, kMasked>(k, job.columnPairs, at, uu, vv, cover, job.invertCoverage, d));
}

template <int kTint, bool kMasked>
PUZZLE_AVX2 void Dispatch(const Constants& k, const SpanJob& job) {
  // Within the whole eight-pixel blocks the sample positions move linearly, so when both ends are
  // inside the texture every position between is: no clamping needed there.
  const int whole = job.count & ~7;
  auto inside = [&](int i) {
    std::int64_t u = static_cast<std::int64_t>(job.u) + static_cast<std::int64_t>(job.du) * i;
    std::int64_t v = static_cast<std::int64_t>(job.v) + static_cast<std::int64_t>(job.dv) * i;
    return u >= 0 && v >= 0 && (u >> 16) <= job.maxX && (v >> 16) <= job.maxY;
  };
  if (whole > 0) {
    if (inside(0) && inside(whole - 1)) {
      Blocks<false, kTint, kMasked>(k, job, 0, whole);
    } else {
      Blocks<true, kTint, kMasked>(k, job, 0, whole);
    }
  }
  if (whole < job.count) Tail<kTint, kMasked>(k, job, whole);
}

PUZZLE_AVX2 void BlendSpanAvx2(const SpanJob& job) {
  if (job.count <= 0) return;
  Constants k;
  // (left, below-left, right, below-right) texels to r00 r10 r01 r11, g.., b.., a.. in each half.
  k.toChannels = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                  0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  k.fractionByte = _mm256_setr_epi8(1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1,  //
                                    1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1);
  k.horizontal = _mm256_set1_epi32(static_cast<int>(0x0004FFFCu));
  k.horizontalBase = _mm256_set1_epi32(1024);
  k.alphaWords = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,  //
                                  2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
  // Keep the compiler from turning this byte shuffle into two word shuffles.
  asm("" : "+x"(k.alphaWords));
  k.highBytes = _mm256_set1_epi32(static_cast<int>(0xFF00FF00u));
  // Two pixels per column-pair texel position (BlendSpan keeps the products in range).
  k.sampleIndex = _mm256_set1_epi32(2 | (job.stride * 2) << 16);
  if (job.uniformTint) {
    k.tintRB = k.tintGA = _mm256_set1_epi16(static_cast<short>(job.tint[3] << 8));
  } else {
    k.tintRB = _mm256_set1_epi32(job.tint[0] | job.tint[2] << 16);
    k.tintGA = _mm256_set1_epi32(job.tint[1] | job.tint[3] << 16);
  }
  if (!job.tinted) {
    job.coverage ? Dispatch<kNoTint, true>(k, job) : Dispatch<kNoTint, false>(k, job);
  } else if (job.uniformTint) {
    job.coverage ? Dispatch<kUniformTint, true>(k, job) : Dispatch<kUniformTint, false>(k, job);
  } else {
    job.coverage ? Dispatch<kColourTint, true>(k, job) : Dispatch<kColourTint, false>(k, job);
  }
}

void BlendSpan(const SpanJob& job) {
  // Sample indices are formed by a signed 16-bit multiply of (x, y) by (2, 2 * stride): textures
  // too wide or too tall for it take the portable loop.
  if (job.stride > 16383 || job.maxY > 32767) {
    BlendSpanPortable(job);
    return;
  }
  BlendSpanAvx2(job);
}

}  // namespace

SpanKernel Avx2SpanKernel() {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return &BlendSpan;
}

#else

SpanKernel Avx2SpanKernel() { return nullptr; }

#endif

}  // namespace engine
