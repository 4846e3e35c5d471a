// The compositor's quad drawing against masks: a masked draw must equal the unmasked draw where the
// mask lets it show and the untouched framebuffer elsewhere, pixel for pixel, whatever the shape of
// the covered rows (solid runs take a faster path than rows with gaps) and with either span loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/compositor.hpp"

namespace {

using engine::Pixel;
namespace px = engine::pixel;

constexpr int kWidth = 96, kHeight = 64;

std::shared_ptr<engine::Texture> NoiseTexture() {
  engine::Random random(21);
  engine::RgbaImage image(40, 30);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>(random.Range(0, 256));
  return std::make_shared<engine::Texture>(std::move(image));
}

engine::Framebuffer Background() {
  engine::Framebuffer fb(kWidth, kHeight);
  engine::Random random(4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint32_t a = static_cast<std::uint32_t>(random.Range(0, 256));
      fb.Row(y)[x] = px::Pack(a / 2, a / 3, a, a);
    }
  }
  return fb;
}

// The texture turned by 30 degrees, scaled by 1.7, across most of the target.
engine::QuadDraw Quad(const engine::Texture& texture) {
  const float c = std::cos(0.52f) * 1.7f, s = std::sin(0.52f) * 1.7f;
  engine::QuadDraw quad;
  quad.texture = &texture;
  quad.source = engine::Rect(0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height()));
  quad.texelToTarget = engine::Affine2D{c, s, -s, c, 40.0f, -4.0f};
  quad.tint = engine::Color(1.0f, 0.8f, 0.9f, 0.85f);
  return quad;
}

TEST(CompositorMask, AMaskOfAnotherSizeThanTheTargetIsRefusedNotIgnored) {
  auto texture = NoiseTexture();
  const engine::Framebuffer before = Background();
  const std::pair<int, int> sizes[] = {{kWidth / 2, kHeight}, {kWidth, kHeight + 1}, {0, 0}};
  for (auto [w, h] : sizes) {
    engine::ScopedLogCapture log;
    engine::MaskBuffer mask;
    mask.Reset(w, h);
    engine::Framebuffer fb = before;
    engine::QuadDraw quad = Quad(*texture);
    quad.mask = &mask;
    quad.visibleOutsideMask = true;  // an empty mask hides nothing of this quad: drawn, it would show
    engine::Compositor::DrawQuad(fb, quad);
    EXPECT_EQ(fb.Pixels(), before.Pixels()) << w << "x" << h;
    EXPECT_EQ(log.Count("Compositor: a quad's mask is " + std::to_string(w) + "x" + std::to_string(h) +
                        " but its target is 96x64; the quad is not drawn"),
              1);
  }
  // The same quad with a mask of the target's size draws.
  engine::MaskBuffer mask;
  mask.Reset(kWidth, kHeight);
  engine::Framebuffer fb = before;
  engine::QuadDraw quad = Quad(*texture);
  quad.mask = &mask;
  quad.visibleOutsideMask = true;
  engine::Compositor::DrawQuad(fb, quad);
  EXPECT_NE(fb.Pixels(), before.Pixels());
}

struct MaskCase {
  const char* name;
  std::function<void(engine::MaskBuffer&)> fill;
  bool showsInside = true, showsOutside = true;  // whether some of the quad shows at all
};

TEST(CompositorMask, AMaskedQuadIsTheUnmaskedQuadWhereTheMaskLetsItShow) {
  const MaskCase masks[] = {
      {"nothing covered", [](engine::MaskBuffer&) {}, false, true},
      {"everything covered",
       [](engine::MaskBuffer& m) {
         for (int y = 0; y < kHeight; ++y) m.Cover(y, 0, kWidth);
       },
       true, false},
      {"one solid run per row (a disc)",
       [](engine::MaskBuffer& m) {
         for (int y = 0; y < kHeight; ++y) {
           double dy = y + 0.5 - 30.0, r2 = 26.0 * 26.0 - dy * dy;
           if (r2 <= 0) continue;
           int half = static_cast<int>(std::sqrt(r2));
           m.Cover(y, 48 - half, 48 + half);
         }
       }},
      {"rows with a gap (two bars)",
       [](engine::MaskBuffer& m) {
         for (int y = 5; y < 60; ++y) {
           m.Cover(y, 10, 30);
           m.Cover(y, 55, 70 + y / 4);
         }
       }},
      {"scattered pixels written through the rows",
       [](engine::MaskBuffer& m) {
         engine::Random random(8);
         for (int y = 0; y < kHeight; ++y) {
           int first = kWidth, last = 0;
           for (int x = 0; x < kWidth; ++x) {
             if (random.Range(0, 3) != 0) continue;
             m.Row(y)[x] = 255;
             first = std::min(first, x);
             last = x + 1;
           }
           m.ExtendRow(y, first, last);
         }
       }},
  };
  auto texture = NoiseTexture();
  const engine::Framebuffer background = Background();
  for (engine::SpanKernel kernel : {engine::SpanKernel{&engine::BlendSpanPortable}, engine::BestSpanKernel()}) {
    engine::Compositor::SetKernel(kernel);
    engine::QuadDraw quad = Quad(*texture);
    engine::Framebuffer unmasked = background;
    engine::Compositor::DrawQuad(unmasked, quad);
    for (const MaskCase& c : masks) {
      engine::MaskBuffer mask;
      mask.Reset(kWidth, kHeight);
      c.fill(mask);
      for (bool outside : {false, true}) {
        quad.mask = &mask;
        quad.visibleOutsideMask = outside;
        engine::Framebuffer drawn = background;
        engine::Compositor::DrawQuad(drawn, quad);
        int shown = 0;
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            bool shows = (mask.At(x, y) != 0) != outside;
            Pixel expected = shows ? unmasked.Row(y)[x] : background.Row(y)[x];
            shown += shows && expected != background.Row(y)[x];
            ASSERT_EQ(drawn.Row(y)[x], expected) << c.name << (outside ? ", outside" : ", inside") << ", pixel " << x
                                                 << ", " << y;
          }
        }
        EXPECT_EQ(shown > 0, outside ? c.showsOutside : c.showsInside) << c.name << (outside ? ", outside" : ", inside");
      }
    }
  }
  engine::Compositor::SetKernel(nullptr);
}

}  // namespace

namespace {

// A mostly transparent picture: an opaque disc, a few lone opaque texels (corners of the diagonal
// bounds) and one just outside the source rectangle that the quads below use.
std::shared_ptr<engine::Texture> SparseTexture() {
  engine::RgbaImage image(40, 30);
  auto opaque = [&](int x, int y) {
    std::uint8_t* p = image.At(x, y);
    p[0] = static_cast<std::uint8_t>(40 + x * 5);
    p[1] = static_cast<std::uint8_t>(200 - y * 5);
    p[2] = 90;
    p[3] = 255;
  };
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      if ((x - 20) * (x - 20) + (y - 14) * (y - 14) < 36) opaque(x, y);
    }
  }
  opaque(3, 2);
  opaque(35, 4);
  opaque(6, 26);
  opaque(33, 25);
  opaque(38, 15);  // beside the source rectangle, which ends at x = 38
  return std::make_shared<engine::Texture>(std::move(image));
}

struct PlacementCase {
  const char* name;
  float degrees, scaleX, scaleY;
};

TEST(CompositorVisibleBounds, NoPixelNearAVisibleTexelIsLeftOut) {
  const PlacementCase placements[] = {
      {"unturned", 0, 1, 1},          {"turned a little", 17, 1, 1},  {"turned by 45 degrees", 45, 1.3f, 1.3f},
      {"magnified and turned", 110, 2.3f, 1.7f}, {"minified", -30, 0.6f, 0.8f}, {"mirrored", 200, -1.4f, 1.1f},
  };
  auto texture = SparseTexture();
  const engine::Rect source(0, 0, 38, 30);
  const int w = 140, h = 120;
  for (engine::SpanKernel kernel : {engine::SpanKernel{&engine::BlendSpanPortable}, engine::BestSpanKernel()}) {
    engine::Compositor::SetKernel(kernel);
    for (const PlacementCase& c : placements) {
      const float rad = c.degrees * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
      engine::QuadDraw quad;
      quad.texture = texture.get();
      quad.source = source;
      // Texel space centred on the picture, turned and scaled, then moved to the target's centre.
      const engine::Affine2D centre = engine::Affine2D::Translation(-20, -15);
      const engine::Affine2D turn{cs * c.scaleX, sn * c.scaleX, -sn * c.scaleY, cs * c.scaleY, w / 2.0f, h / 2.0f};
      quad.texelToTarget = turn * centre;
      engine::Framebuffer fb(w, h);
      fb.Clear(engine::Color(0, 0, 1, 1));
      const Pixel background = fb.Row(0)[0];
      engine::Compositor::DrawQuad(fb, quad);
      engine::Affine2D inv;
      ASSERT_TRUE(quad.texelToTarget.Inverse(inv));
      int near = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          engine::Vector2 p = inv.Apply({x + 0.5f, y + 0.5f});
          // Only pixels within half a texel of the source rectangle are drawn at all.
          if (p.x < source.x - 0.5f || p.x > source.XMax() + 0.5f || p.y < source.y - 0.5f || p.y > source.YMax() + 0.5f)
            continue;
          // A sample within 0.75 texel of an opaque texel's centre gets a clear share of it.
          bool nearVisible = false;
          for (int ty = static_cast<int>(std::floor(p.y - 1.25f)); ty <= static_cast<int>(p.y + 0.25f); ++ty) {
            for (int tx = static_cast<int>(std::floor(p.x - 1.25f)); tx <= static_cast<int>(p.x + 0.25f); ++tx) {
              if (tx < 0 || ty < 0 || tx >= 40 || ty >= 30 || texture->Image().At(tx, ty)[3] == 0) continue;
              nearVisible |= std::fabs(p.x - (tx + 0.5f)) < 0.75f && std::fabs(p.y - (ty + 0.5f)) < 0.75f;
            }
          }
          if (!nearVisible) continue;
          ++near;
          ASSERT_NE(fb.Row(y)[x], background) << c.name << ", pixel " << x << ", " << y;
        }
      }
      EXPECT_GT(near, 20) << c.name;
    }
  }
  engine::Compositor::SetKernel(nullptr);
}

}  // namespace
