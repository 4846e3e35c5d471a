// The AVX2 form of the compositor's span loop: eight pixels per step, the same integer arithmetic as
// BlendSpanPortable. A pixel's 2x2 sample is one 16-byte read (Texture::Samples::columnPairs); two
// pixels share a register, one per 128-bit half, for the two multiply-add filter steps; blending
// runs on 16-bit channels. Built with a per-function target, so the rest of the engine keeps the
// baseline instruction set; chosen at run time only when the processor reports AVX2.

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

struct Constants {
  __m256i interleave, spreadCover0, spreadCover1, spreadAlpha, c256, tint;
};

// Two pixels' 2x2 samples, one per 128-bit half: texels (left, below-left, right, below-right).
PUZZLE_AVX2 inline __m256i LoadSamples(const Pixel* pairs, int a, int b) {
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 2 * static_cast<std::ptrdiff_t>(a)));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 2 * static_cast<std::ptrdiff_t>(b)));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Filters two pixels held one per half: the vertical lerps by a multiply-add of byte pairs (6-bit
// weights), then the horizontal lerp by a multiply-add of word pairs (8-bit weights).
PUZZLE_AVX2 inline __m256i Filter(const Constants& k, __m256i samples, __m256i wv, __m256i wh) {
  __m256i columns = _mm256_maddubs_epi16(_mm256_shuffle_epi8(samples, k.interleave), wv);
  return _mm256_srli_epi32(_mm256_madd_epi16(columns, wh), 14);
}

// Four pixels' source colours as 16-bit channels: pixels i and i + 1 of the block in the low half,
// i + 4 and i + 5 in the high. A pixel's weights are spread over its half by an in-half shuffle.
template <bool kTinted, int kFirst, int kSecond>
PUZZLE_AVX2 inline __m256i Sample(const Constants& k, const Pixel* pairs, const int* at, __m256i wv, __m256i wh) {
  constexpr int i = kFirst & 3;
  __m256i e = Filter(k, LoadSamples(pairs, at[i], at[i + 4]), _mm256_shuffle_epi32(wv, kFirst),
                     _mm256_shuffle_epi32(wh, kFirst));
  __m256i o = Filter(k, LoadSamples(pairs, at[i + 1], at[i + 5]), _mm256_shuffle_epi32(wv, kSecond),
                     _mm256_shuffle_epi32(wh, kSecond));
  __m256i s = _mm256_packus_epi32(e, o);  // (a, b | c, d)
  if constexpr (kTinted) s = _mm256_srli_epi16(_mm256_mullo_epi16(s, k.tint), 8);
  return s;
}

// Source over destination, 16-bit channels: d * (256 - a) >> 8, plus s. The destination comes in
// as d << 8 (its byte in the high half of each lane), so one high multiply does the shift.
PUZZLE_AVX2 inline __m256i Over(const Constants& k, __m256i s, __m256i dHigh) {
  __m256i keep = _mm256_sub_epi16(k.c256, _mm256_shuffle_epi8(s, k.spreadAlpha));
  return _mm256_add_epi16(_mm256_mulhi_epu16(dHigh, keep), s);
}

// Eight pixels over `d` (the framebuffer's eight pixels), with their sample indices and weights.
// Pixels are filtered in the order (0 1 | 4 5) and (2 3 | 6 7), which is how the framebuffer's bytes
// unpack and pack again.
template <bool kTinted, bool kMasked>
PUZZLE_AVX2 inline __m256i EightPixels(const Constants& k, const Pixel* pairs, const int* at, __m256i wv, __m256i wh,
                                       const std::uint8_t* coverage, bool invert, __m256i d) {
  __m256i s0 = Sample<kTinted, 0x00, 0x55>(k, pairs, at, wv, wh);
  __m256i s1 = Sample<kTinted, 0xAA, 0xFF>(k, pairs, at, wv, wh);
  if constexpr (kMasked) {
    // The stencil: a pixel's lanes are cleared where it is not shown.
    long long packed;
    std::memcpy(&packed, coverage, 8);
    __m128i hidden = _mm_cmpeq_epi8(_mm_cvtsi64_si128(packed), _mm_setzero_si128());
    if (invert) hidden = _mm_xor_si128(hidden, _mm_set1_epi8(-1));
    __m256i h = _mm256_broadcastsi128_si256(hidden);
    s0 = _mm256_andnot_si256(_mm256_shuffle_epi8(h, k.spreadCover0), s0);
    s1 = _mm256_andnot_si256(_mm256_shuffle_epi8(h, k.spreadCover1), s1);
  }
  const __m256i zero = _mm256_setzero_si256();
  __m256i r0 = Over(k, s0, _mm256_unpacklo_epi8(zero, d));
  __m256i r1 = Over(k, s1, _mm256_unpackhi_epi8(zero, d));
  return _mm256_packus_epi16(r0, r1);
}

// The sample indices and weights of eight pixels starting at uu, vv (16.16 per lane).
template <bool kClamp>
struct Step {
  alignas(32) int at[8];
  __m256i wv, wh;
};

template <bool kClamp>
PUZZLE_AVX2 inline void Prepare(Step<kClamp>& step, __m256i uu, __m256i vv, const SpanJob& job) {
  __m256i xy;  // the 2x2 sample's top-left texel: x in the low word, y in the high word
  if constexpr (kClamp) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(uu, 16), zero), _mm256_set1_epi32(job.maxX));
    __m256i iy = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vv, 16), zero), _mm256_set1_epi32(job.maxY));
    xy = _mm256_or_si256(ix, _mm256_slli_epi32(iy, 16));
  } else {
    xy = _mm256_or_si256(_mm256_srli_epi32(uu, 16), _mm256_and_si256(vv, _mm256_set1_epi32(static_cast<int>(0xFFFF0000u))));
  }
  _mm256_store_si256(reinterpret_cast<__m256i*>(step.at), _mm256_madd_epi16(xy, _mm256_set1_epi32(1 | (job.stride << 16))));
  // Read the indices back from memory rather than extract them lane by lane: loads are cheaper.
  asm volatile("" : "+m"(step.at));
  // Vertical weights: bytes (64 - f, f) of a 6-bit fraction in both words of a lane: f * 255 + 64
  // puts f in a word's high byte and 64 - f in its low one, and times 0x10001 fills both words.
  __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vv, 10), _mm256_set1_epi32(63));
  step.wv = _mm256_add_epi32(_mm256_mullo_epi32(fy, _mm256_set1_epi32(255 * 0x10001)), _mm256_set1_epi32(64 * 0x10001));
  __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 8), _mm256_set1_epi32(255));
  step.wh = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), fx), _mm256_slli_epi32(fx, 16));
}

PUZZLE_AVX2 inline __m256i Lanes(const SpanJob& job, int first) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_add_epi32(_mm256_set1_epi32(job.u + job.du * first), _mm256_mullo_epi32(lane, _mm256_set1_epi32(job.du)));
}

PUZZLE_AVX2 inline __m256i LanesV(const SpanJob& job, int first) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_add_epi32(_mm256_set1_epi32(job.v + job.dv * first), _mm256_mullo_epi32(lane, _mm256_set1_epi32(job.dv)));
}

// Whole blocks of eight pixels in [begin, end); end - begin is a multiple of eight.
template <bool kClamp, bool kTinted, bool kMasked>
PUZZLE_AVX2 void Blocks(const Constants& constants, const SpanJob& jobRef, int begin, int end) {
  // Local copies: the framebuffer stores could otherwise alias them and force reloads.
  const Constants k = constants;
  const SpanJob job = jobRef;
  __m256i uu = Lanes(job, begin);
  __m256i vv = LanesV(job, begin);
  const __m256i du8 = _mm256_set1_epi32(job.du * 8);
  const __m256i dv8 = _mm256_set1_epi32(job.dv * 8);
  Pixel* dst = job.dst;
  const std::uint8_t* coverage = job.coverage;
  for (int i = begin; i < end; i += 8) {
    Step<kClamp> step;
    Prepare<kClamp>(step, uu, vv, job);
    uu = _mm256_add_epi32(uu, du8);
    vv = _mm256_add_epi32(vv, dv8);
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(out, EightPixels<kTinted, kMasked>(k, job.columnPairs, step.at, step.wv, step.wh,
                                                           kMasked ? coverage + i : nullptr, job.invertCoverage,
                                                           _mm256_loadu_si256(out)));
  }
}

// The last, partial block: the framebuffer read and written through a lane mask, so that nothing
// beyond the run is touched.
template <bool kTinted, bool kMasked>
PUZZLE_AVX2 void Tail(const Constants& k, const SpanJob& job, int first) {
  const int left = job.count - first;
  Step<true> step;
  Prepare<true>(step, Lanes(job, first), LanesV(job, first), job);
  std::uint8_t cover[8] = {};
  if constexpr (kMasked) {
    for (int i = 0; i < left; ++i) cover[i] = job.coverage[first + i];
  }
  const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  auto* out = reinterpret_cast<int*>(job.dst + first);
  __m256i d = _mm256_maskload_epi32(out, lanes);
  _mm256_maskstore_epi32(out, lanes,
                         EightPixels<kTinted, kMasked>(k, job.columnPairs, step.at, step.wv, step.wh, cover,
                                                       job.invertCoverage, d));
}

template <bool kTinted, bool kMasked>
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
      Blocks<false, kTinted, kMasked>(k, job, 0, whole);
    } else {
      Blocks<true, kTinted, kMasked>(k, job, 0, whole);
    }
  }
  if (whole < job.count) Tail<kTinted, kMasked>(k, job, whole);
}

PUZZLE_AVX2 void BlendSpanAvx2(const SpanJob& job) {
  if (job.count <= 0) return;
  Constants k;
  // Bytes (left, below-left) and (right, below-right) of each channel next to each other.
  k.interleave = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                  0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  // Coverage bytes of pixels (0 1 | 4 5) and (2 3 | 6 7) spread over their 16-bit lanes.
  k.spreadCover0 = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                    4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5);
  k.spreadCover1 = _mm256_setr_epi8(2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3,  //
                                    6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7);
  k.spreadAlpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                   6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  k.c256 = _mm256_set1_epi16(256);
  k.tint = _mm256_broadcastq_epi64(_mm_setr_epi16(job.tint[0], job.tint[1], job.tint[2], job.tint[3], 0, 0, 0, 0));
  if (job.tinted) {
    job.coverage ? Dispatch<true, true>(k, job) : Dispatch<true, false>(k, job);
  } else {
    job.coverage ? Dispatch<false, true>(k, job) : Dispatch<false, false>(k, job);
  }
}

}  // namespace

SpanKernel Avx2SpanKernel() {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return &BlendSpanAvx2;
}

#else

SpanKernel Avx2SpanKernel() { return nullptr; }

#endif

}  // namespace engine
