// The AVX2 form of the compositor's span loop: four pixels per step, each channel in a 16-bit lane,
// the same integer arithmetic as BlendSpanPortable (which finishes the last pixels of a run). Built
// with a per-function target, so the rest of the engine keeps the baseline instruction set; chosen at
// run time only when the processor reports AVX2.

#include "engine/render/span_kernel.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PUZZLE_SPAN_AVX2 1
#endif

namespace engine {

#ifdef PUZZLE_SPAN_AVX2
namespace {

__attribute__((target("avx2"))) inline __m256i SpreadPerPixel(__m128i fourValues, __m256i pattern) {
  return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(fourValues), pattern);
}

// One 2x2 row pair: the left and right texels of four pixels, as 16-bit channels, lerped by wx.
__attribute__((target("avx2"))) inline __m256i LerpPairs(__m256i pairs, __m256i wLeft, __m256i wRight) {
  // pairs: four 64-bit (left, right) texel pairs. Regroup into the four left texels, then the four right.
  __m256i x = _mm256_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));
  x = _mm256_permute4x64_epi64(x, _MM_SHUFFLE(3, 1, 2, 0));
  __m256i left = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(x));
  __m256i right = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(x, 1));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(left, wLeft), _mm256_mullo_epi16(right, wRight)), 8);
}

__attribute__((target("avx2"))) void BlendSpanAvx2(const SpanJob& job) {
  const int count = job.count;
  int i = 0;
  if (count >= 4) {
    // Byte patterns: each pixel's 32-bit value (its low byte) spread over its four 16-bit lanes.
    const __m256i spreadDword = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,  //
                                                 8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
    const __m256i spreadByte = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                                                2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1);
    const __m256i spreadAlpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                                 6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i c256 = _mm256_set1_epi16(256);
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i tint = _mm256_setr_epi16(job.tint[0], job.tint[1], job.tint[2], job.tint[3], job.tint[0], job.tint[1],
                                           job.tint[2], job.tint[3], job.tint[0], job.tint[1], job.tint[2], job.tint[3],
                                           job.tint[0], job.tint[1], job.tint[2], job.tint[3]);
    const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i zero4 = _mm_setzero_si128();
    const __m128i maxX = _mm_set1_epi32(job.maxX);
    const __m128i maxY = _mm_set1_epi32(job.maxY);
    const __m128i stride = _mm_set1_epi32(job.stride);
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    __m128i uu = _mm_add_epi32(_mm_set1_epi32(job.u), _mm_mullo_epi32(lane, _mm_set1_epi32(job.du)));
    __m128i vv = _mm_add_epi32(_mm_set1_epi32(job.v), _mm_mullo_epi32(lane, _mm_set1_epi32(job.dv)));
    const __m128i du4 = _mm_set1_epi32(job.du * 4);
    const __m128i dv4 = _mm_set1_epi32(job.dv * 4);
    const auto* base = reinterpret_cast<const long long*>(job.texels);

    for (; i + 4 <= count; i += 4) {
      __m128i ix = _mm_min_epi32(_mm_max_epi32(_mm_srai_epi32(uu, 16), zero4), maxX);
      __m128i iy = _mm_min_epi32(_mm_max_epi32(_mm_srai_epi32(vv, 16), zero4), maxY);
      __m128i idx = _mm_add_epi32(_mm_mullo_epi32(iy, stride), ix);
      __m128i fx = _mm_and_si128(_mm_srli_epi32(uu, 8), byteMask);
      __m128i fy = _mm_and_si128(_mm_srli_epi32(vv, 8), byteMask);
      uu = _mm_add_epi32(uu, du4);
      vv = _mm_add_epi32(vv, dv4);

      __m256i top = _mm256_i32gather_epi64(base, idx, 4);
      __m256i bottom = _mm256_i32gather_epi64(base, _mm_add_epi32(idx, stride), 4);
      __m256i wx1 = SpreadPerPixel(fx, spreadDword);
      __m256i wx0 = _mm256_sub_epi16(c256, wx1);
      __m256i wy1 = SpreadPerPixel(fy, spreadDword);
      __m256i wy0 = _mm256_sub_epi16(c256, wy1);
      __m256i h0 = LerpPairs(top, wx0, wx1);
      __m256i h1 = LerpPairs(bottom, wx0, wx1);
      __m256i s = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(h0, wy0), _mm256_mullo_epi16(h1, wy1)), 8);
      if (job.tinted) s = _mm256_srli_epi16(_mm256_mullo_epi16(s, tint), 8);
      if (job.coverage) {
        int packed;
        __builtin_memcpy(&packed, job.coverage + i, 4);
        __m256i c = SpreadPerPixel(_mm_cvtsi32_si128(packed), spreadByte);
        if (job.invertCoverage) c = _mm256_sub_epi16(c255, c);
        c = _mm256_add_epi16(c, _mm256_srli_epi16(c, 7));
        s = _mm256_srli_epi16(_mm256_mullo_epi16(s, c), 8);
      }
      if (_mm256_testz_si256(s, s)) continue;  // all four transparent: the framebuffer stays

      Pixel* out = job.dst + i;
      __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out)));
      __m256i a = _mm256_shuffle_epi8(s, spreadAlpha);
      __m256i keep = _mm256_sub_epi16(c256, _mm256_add_epi16(a, _mm256_srli_epi16(a, 7)));
      __m256i r = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(d, keep), 8), s);
      __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
    }
  }
  if (i < count) {
    SpanJob rest = job;
    rest.u = job.u + job.du * i;
    rest.v = job.v + job.dv * i;
    rest.dst = job.dst + i;
    rest.coverage = job.coverage ? job.coverage + i : nullptr;
    rest.count = count - i;
    BlendSpanPortable(rest);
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
