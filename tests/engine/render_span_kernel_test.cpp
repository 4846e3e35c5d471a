// The compositor's span loop: the AVX2 form must give exactly the integers of the portable form,
// and the portable form must do what the blend promises (opaque replaces, transparent keeps,
// masks cut).

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/span_kernel.hpp"
#include "engine/render/texture.hpp"

namespace {

using engine::Pixel;
using engine::SpanJob;
namespace px = engine::pixel;

engine::Texture NoiseTexture(int w, int h, std::uint64_t seed) {
  engine::Random random(seed);
  engine::RgbaImage image(w, h);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>(random.Range(0, 256));
  // Some fully transparent and some fully opaque texels, where the edge cases of the blend live.
  for (int x = 0; x < w; ++x) {
    image.At(x, 0)[3] = 0;
    image.At(x, h - 1)[3] = 255;
  }
  return engine::Texture(std::move(image));
}

SpanJob JobFor(const engine::Texture& t, std::vector<Pixel>& dst, std::vector<std::uint8_t>& cover) {
  const auto& s = t.GetSamples();
  SpanJob job;
  job.texels = s.texels.data();
  job.columnPairs = s.columnPairs.data();
  job.stride = s.width;
  job.maxX = s.width - 2;
  job.maxY = s.height - 2;
  job.dst = dst.data();
  job.coverage = cover.data();
  return job;
}

enum class Tint { kNone, kColour, kUniform };

struct Case {
  const char* name;
  double u, v, du, dv;  // texels
  int count;
  Tint tint;
  bool masked, invert;
};

TEST(TextureSamples, ArePremultipliedInAClearBorderWithEachTexelBesideTheOneBelow) {
  engine::RgbaImage image(3, 2);
  const std::uint8_t texels[6][4] = {{200, 100, 50, 255}, {200, 100, 50, 0}, {200, 100, 50, 128},
                                     {255, 255, 255, 1},  {9, 8, 7, 254},    {0, 0, 0, 255}};
  for (int i = 0; i < 6; ++i) std::copy(texels[i], texels[i] + 4, image.At(i % 3, i / 3));
  const engine::Texture texture(image);
  const auto& s = texture.GetSamples();
  ASSERT_EQ(s.width, 5);
  ASSERT_EQ(s.height, 4);
  // Premultiplied and rounded: (c * a + 127) / 255.
  const Pixel inside[6] = {px::Pack(200, 100, 50, 255), 0, px::Pack(100, 50, 25, 128),
                           px::Pack(1, 1, 1, 1),        px::Pack(9, 8, 7, 254), px::Pack(0, 0, 0, 255)};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const bool border = x == 0 || y == 0 || x == 4 || y == 3;
      const Pixel want = border ? 0 : inside[(y - 1) * 3 + (x - 1)];
      EXPECT_EQ(s.texels[y * 5 + x], want) << x << ", " << y;
      if (y < 3) {
        EXPECT_EQ(s.columnPairs[(y * 5 + x) * 2], want) << x << ", " << y;
        EXPECT_EQ(s.columnPairs[(y * 5 + x) * 2 + 1], s.texels[(y + 1) * 5 + x]) << x << ", " << y;
      }
    }
  }
}

TEST(SpanKernel, Avx2MatchesThePortableLoopExactly) {
  engine::SpanKernel avx2 = engine::Avx2SpanKernel();
  if (!avx2) {
    // Without AVX2 the portable loop is the only one, and the compositor uses it.
    EXPECT_EQ(engine::BestSpanKernel(), &engine::BlendSpanPortable);
    return;
  }
  const Case cases[] = {
      {"one texel per pixel, inside", 3.3, 5.7, 1.0, 0.0, 40, Tint::kNone, false, false},
      {"rotated, tinted", 10.2, 2.1, 0.71, 0.69, 37, Tint::kColour, false, false},
      {"rotated, faded (the same weight on every channel)", 12.7, 3.4, 0.69, 0.71, 53, Tint::kUniform, false, false},
      {"backwards and down", 60.0, 60.0, -0.9, 0.3, 61, Tint::kColour, true, false},
      {"faded, masked, running off the bottom", 20.5, 50.2, 0.4, 0.9, 29, Tint::kUniform, true, false},
      {"magnified, masked outside", 5.5, 5.5, 0.13, -0.07, 100, Tint::kNone, true, true},
      {"minified, running off every edge", -3.0, -2.0, 2.7, 1.9, 45, Tint::kColour, true, false},
      {"shorter than a block", 7.1, 7.9, 0.5, 0.5, 5, Tint::kColour, false, false},
      {"exactly one block", 1.0, 1.0, 1.0, 1.0, 8, Tint::kNone, true, false},
      {"one pixel", 30.4, 12.6, 1.0, 0.0, 1, Tint::kUniform, true, true},
  };
  engine::Texture texture = NoiseTexture(64, 64, 99);
  engine::Random random(5);
  for (const Case& c : cases) {
    std::vector<Pixel> a(static_cast<std::size_t>(c.count) + 8), b;
    for (auto& p : a) p = random.NextUInt();
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Valid premultiplied framebuffer pixels: colour channels not above alpha.
      std::uint32_t al = px::A(a[i]);
      a[i] = px::Pack(px::R(a[i]) % (al + 1), px::G(a[i]) % (al + 1), px::B(a[i]) % (al + 1), al);
    }
    b = a;
    std::vector<std::uint8_t> cover(a.size());
    for (auto& m : cover) m = random.Range(0, 3) == 0 ? 0 : 255;
    SpanJob ja = JobFor(texture, a, cover), jb = JobFor(texture, b, cover);
    for (SpanJob* j : {&ja, &jb}) {
      j->u = static_cast<std::int32_t>(c.u * 65536);
      j->v = static_cast<std::int32_t>(c.v * 65536);
      j->du = static_cast<std::int32_t>(c.du * 65536);
      j->dv = static_cast<std::int32_t>(c.dv * 65536);
      j->count = c.count;
      j->tinted = c.tint != Tint::kNone;
      j->uniformTint = c.tint == Tint::kUniform;
      if (c.tint == Tint::kColour) {
        j->tint[0] = 200, j->tint[1] = 30, j->tint[2] = 256, j->tint[3] = 210;
      } else if (c.tint == Tint::kUniform) {
        j->tint[0] = j->tint[1] = j->tint[2] = j->tint[3] = 147;
      }
      if (!c.masked) j->coverage = nullptr;
      j->invertCoverage = c.invert;
    }
    engine::BlendSpanPortable(ja);
    avx2(jb);
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i], b[i]) << c.name << ", pixel " << i;
    }
  }
}

TEST(SpanKernel, Avx2MatchesThePortableLoopAtTheWidthsItsIndicesCanHold) {
  engine::SpanKernel avx2 = engine::Avx2SpanKernel();
  if (!avx2) {
    EXPECT_EQ(engine::BestSpanKernel(), &engine::BlendSpanPortable);
    return;
  }
  // The widest texture the AVX2 indices hold (a bordered row of 16383 texels), and one texel more,
  // which it hands to the portable loop. Runs cross the far right of the texture.
  for (int width : {16381, 16382}) {
    engine::Texture texture = NoiseTexture(width, 4, 17);
    std::vector<Pixel> a(72, px::Pack(20, 40, 60, 200)), b = a;
    std::vector<std::uint8_t> cover;
    SpanJob ja = JobFor(texture, a, cover), jb = JobFor(texture, b, cover);
    for (SpanJob* j : {&ja, &jb}) {
      j->coverage = nullptr;
      j->u = (width - 60) << 16;
      j->v = static_cast<std::int32_t>(1.3 * 65536);
      j->du = static_cast<std::int32_t>(0.93 * 65536);
      j->dv = static_cast<std::int32_t>(0.02 * 65536);
      j->count = 64;
    }
    engine::BlendSpanPortable(ja);
    avx2(jb);
    ASSERT_EQ(a, b) << "width " << width;
    EXPECT_NE(a[10], px::Pack(20, 40, 60, 200)) << "width " << width;
  }
}

TEST(SpanKernel, OpaqueReplacesTransparentKeepsAndTheMaskCuts) {
  engine::RgbaImage image(2, 2);
  const std::uint8_t texels[4][4] = {{255, 0, 0, 255}, {0, 0, 255, 0}, {255, 0, 0, 255}, {0, 0, 255, 0}};
  for (int i = 0; i < 4; ++i) std::copy(texels[i], texels[i] + 4, image.pixels.data() + i * 4);
  engine::Texture texture(std::move(image));  // left column opaque red, right column transparent
  for (engine::SpanKernel kernel : {&engine::BlendSpanPortable, engine::BestSpanKernel()}) {
    std::vector<Pixel> dst(4, px::Pack(10, 200, 30, 255));
    std::vector<std::uint8_t> cover = {255, 0, 255, 255};
    SpanJob job = JobFor(texture, dst, cover);
    // Sample texel centres: (1, 1) is the opaque texel, (2, 1) the transparent one (bordered space).
    job.u = 1 << 16;
    job.v = 1 << 16;
    job.du = 0;
    job.count = 2;
    job.coverage = nullptr;
    kernel(job);
    EXPECT_EQ(dst[0], px::Pack(255, 0, 0, 255));
    EXPECT_EQ(dst[1], px::Pack(255, 0, 0, 255));
    job.u = 2 << 16;
    job.dst = dst.data() + 2;
    kernel(job);
    EXPECT_EQ(dst[2], px::Pack(10, 200, 30, 255));  // a transparent texel leaves the pixel as it was
    // Masked: the opaque texel shows only where the coverage says so.
    std::vector<Pixel> masked(4, px::Pack(10, 200, 30, 255));
    job.u = 1 << 16;
    job.dst = masked.data();
    job.coverage = cover.data();
    job.count = 4;
    kernel(job);
    EXPECT_EQ(masked[0], px::Pack(255, 0, 0, 255));
    EXPECT_EQ(masked[1], px::Pack(10, 200, 30, 255));
    job.invertCoverage = true;
    std::fill(masked.begin(), masked.end(), px::Pack(10, 200, 30, 255));
    kernel(job);
    EXPECT_EQ(masked[0], px::Pack(10, 200, 30, 255));
    EXPECT_EQ(masked[1], px::Pack(255, 0, 0, 255));
  }
}

}  // namespace
