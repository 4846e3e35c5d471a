// The compositor's quad drawing against masks: a masked draw must equal the unmasked draw where the
// mask lets it show and the untouched framebuffer elsewhere, pixel for pixel, whatever the shape of
// the covered rows (solid runs take a faster path than rows with gaps) and with either span loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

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
