// The AVX2 form of the compositor's span loop: eight pixels per step in two groups of four, each
// channel in a 16-bit lane, the same integer arithmetic as BlendSpanPortable. Built with a
// per-function target, so the rest of the engine keeps the baseline instruction set; chosen at run
// time only when the processor reports AVX2.

#include "engine/render/span_kernel.hpp"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PUZZLE_SPAN_AVX2 1
#endif

namespace engine {

#ifdef PUZZLE_SPAN_AVX2
namespace {

#define PUZZLE_AVX2 __attribute__((target("avx2")))

struct Constants {
  __m256i spreadWord, spreadByteMask, interleave, spreadAlpha, c256, tint;
};

PUZZLE_AVX2 inline __m256i SpreadPerPixel(__m128i fourValues, __m256i pattern) {
  return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(fourValues), pattern);
}

PUZZLE_AVX2 inline __m128i LoadTwoPairs(const Pixel* a, const Pixel* b) {
  __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
  return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(b)));
}

// The (left, right) texel pairs of four pixels; plain loads, as hardware gathers are slower here.
PUZZLE_AVX2 inline __m256i LoadPairs(const Pixel* t, const int* at, std::ptrdiff_t offset) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(LoadTwoPairs(t + at[0] + offset, t + at[1] + offset)),
                                 LoadTwoPairs(t + at[2] + offset, t + at[3] + offset), 1);
}

// Four pixels: sample, tint, mask and blend into out[0..3].
template <bool kTinted, bool kMasked>
PUZZLE_AVX2 inline void FourPixels(const Constants& k, const Pixel* texels, std::ptrdiff_t down, const int* at,
                                   __m128i wx32, __m128i fy32, const std::uint8_t* coverage, bool invert, Pixel* out) {
  __m256i wx = SpreadPerPixel(wx32, k.spreadWord);
  __m256i wy1 = SpreadPerPixel(fy32, k.spreadWord);
  __m256i wy0 = _mm256_sub_epi16(k.c256, wy1);
  __m256i top = _mm256_shuffle_epi8(LoadPairs(texels, at, 0), k.interleave);
  __m256i bottom = _mm256_shuffle_epi8(LoadPairs(texels, at, down), k.interleave);
  __m256i h0 = _mm256_srli_epi16(_mm256_maddubs_epi16(top, wx), 6);
  __m256i h1 = _mm256_srli_epi16(_mm256_maddubs_epi16(bottom, wx), 6);
  __m256i s = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(h0, wy0), _mm256_mullo_epi16(h1, wy1)), 8);
  if constexpr (kTinted) s = _mm256_srli_epi16(_mm256_mullo_epi16(s, k.tint), 8);
  if constexpr (kMasked) {
    // The stencil: a lane stays where its pixel is shown.
    int packed;
    std::memcpy(&packed, coverage, 4);
    __m128i in = _mm_cmpeq_epi8(_mm_cvtsi32_si128(packed), _mm_setzero_si128());  // 0xFF where out
    __m256i out4 = SpreadPerPixel(in, k.spreadByteMask);
    s = invert ? _mm256_and_si256(s, out4) : _mm256_andnot_si256(out4, s);
  }

  __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out)));
  __m256i a = _mm256_shuffle_epi8(s, k.spreadAlpha);
  __m256i keep = _mm256_sub_epi16(k.c256, _mm256_add_epi16(a, _mm256_srli_epi16(a, 7)));
  __m256i r = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(d, keep), 8), s);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1)));
}

template <bool kTinted, bool kMasked>
PUZZLE_AVX2 void Run(const SpanJob& job) {
  Constants k;
  k.spreadWord = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,  //
                                  8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
  k.spreadByteMask = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                      2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  // (left, right) texel bytes interleaved channel by channel, for the multiply-add.
  k.interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                  0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  k.spreadAlpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                   6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  k.c256 = _mm256_set1_epi16(256);
  k.tint = _mm256_broadcastq_epi64(_mm_setr_epi16(job.tint[0], job.tint[1], job.tint[2], job.tint[3], 0, 0, 0, 0));

  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i maxX = _mm256_set1_epi32(job.maxX);
  const __m256i maxY = _mm256_set1_epi32(job.maxY);
  const __m256i stride = _mm256_set1_epi32(job.stride);
  const __m256i mask6 = _mm256_set1_epi32(63);
  const __m256i mask8 = _mm256_set1_epi32(255);
  const __m256i c64 = _mm256_set1_epi32(64);
  const __m256i c255 = _mm256_set1_epi32(255);
  __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(job.u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(job.du)));
  __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(job.v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(job.dv)));
  const __m256i du8 = _mm256_set1_epi32(job.du * 8);
  const __m256i dv8 = _mm256_set1_epi32(job.dv * 8);
  const Pixel* texels = job.texels;
  const std::ptrdiff_t down = job.stride;
  Pixel* dst = job.dst;
  const std::uint8_t* coverage = job.coverage;
  const bool invert = job.invertCoverage;
  const int count = job.count;

  for (int i = 0; i < count; i += 8) {
    __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(uu, 16), zero), maxX);
    __m256i iy = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vv, 16), zero), maxY);
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(_mm256_mullo_epi32(iy, stride), ix));
    // Horizontal weights as byte pairs (64 - f, f) of a 6-bit fraction; vertical weights 8-bit.
    __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 10), mask6);
    __m256i wx = _mm256_add_epi32(_mm256_mullo_epi32(fx, c255), c64);
    __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vv, 8), mask8);
    uu = _mm256_add_epi32(uu, du8);
    vv = _mm256_add_epi32(vv, dv8);
    const int left = count - i;
    if (left >= 8) {
      FourPixels<kTinted, kMasked>(k, texels, down, at, _mm256_castsi256_si128(wx), _mm256_castsi256_si128(fy),
                                   coverage + i, invert, dst + i);
      FourPixels<kTinted, kMasked>(k, texels, down, at + 4, _mm256_extracti128_si256(wx, 1),
                                   _mm256_extracti128_si256(fy, 1), coverage + i + 4, invert, dst + i + 4);
      continue;
    }
    // The last pixels of the run go through a small copy of the framebuffer (and of the coverage),
    // so that nothing beyond the run is read or written.
    alignas(32) Pixel tail[8] = {};
    std::uint8_t cover[8] = {};
    std::memcpy(tail, dst + i, static_cast<std::size_t>(left) * sizeof(Pixel));
    if (kMasked) std::memcpy(cover, coverage + i, static_cast<std::size_t>(left));
    FourPixels<kTinted, kMasked>(k, texels, down, at, _mm256_castsi256_si128(wx), _mm256_castsi256_si128(fy), cover,
                                 invert, tail);
    if (left > 4) {
      FourPixels<kTinted, kMasked>(k, texels, down, at + 4, _mm256_extracti128_si256(wx, 1),
                                   _mm256_extracti128_si256(fy, 1), cover + 4, invert, tail + 4);
    }
    std::memcpy(dst + i, tail, static_cast<std::size_t>(left) * sizeof(Pixel));
  }
}

PUZZLE_AVX2 void BlendSpanAvx2(const SpanJob& job) {
  if (job.count <= 0) return;
  if (job.tinted) {
    job.coverage ? Run<true, true>(job) : Run<true, false>(job);
  } else {
    job.coverage ? Run<false, true>(job) : Run<false, false>(job);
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
