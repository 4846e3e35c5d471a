// PNG writing: every picture comes back from a reader (stb's) exactly as it was written, whatever
// repeats its rows hold (none, short runs, runs longer than a deflate match, repeats farther back
// than the compressor's window), and repetitive pictures do get smaller.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/random.hpp"
#include "engine/render/png_codec.hpp"

namespace {

struct PngCase {
  const char* name;
  int width, height;
  std::function<void(engine::RgbaImage&)> paint;
  double maxRatio;  // encoded size / raw size at most
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
  const PngCase& c = GetParam();
  engine::RgbaImage image(c.width, c.height);
  c.paint(image);
  const std::vector<std::uint8_t> bytes = engine::PngCodec::Encode(image);
  std::string error;
  auto back = engine::PngCodec::Decode(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, c.width);
  EXPECT_EQ(back->height, c.height);
  EXPECT_TRUE(back->pixels == image.pixels);
  EXPECT_LE(static_cast<double>(bytes.size()), c.maxRatio * static_cast<double>(image.pixels.size()) + 100.0);
}

void Noise(engine::RgbaImage& image) {
  engine::Random random(3);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>(random.Range(0, 256));
}

const PngCase kCases[] = {
    {"OnePixel", 1, 1, [](engine::RgbaImage& i) { i.pixels = {10, 20, 30, 40}; }, 100.0},
    {"Noise", 301, 203, Noise, 1.2},
    {"Flat", 700, 50, [](engine::RgbaImage& i) {
       for (std::size_t k = 0; k < i.pixels.size(); ++k) i.pixels[k] = static_cast<std::uint8_t>(k % 4 == 3 ? 255 : 90);
     }, 0.01},
    {"HorizontalGradientWithNoisyRows", 257, 130, [](engine::RgbaImage& i) {
       engine::Random random(5);
       for (int y = 0; y < i.height; ++y) {
         const bool noisy = y % 7 == 3;
         for (int x = 0; x < i.width; ++x) {
           std::uint8_t* p = i.At(x, y);
           p[0] = static_cast<std::uint8_t>(x);
           p[1] = static_cast<std::uint8_t>(noisy ? random.Range(0, 256) : y);
           p[2] = static_cast<std::uint8_t>(x + y);
           p[3] = static_cast<std::uint8_t>(x % 3 == 0 ? 0 : 255);
         }
       }
     }, 0.6},
    // A band of noise repeated after 48,000 bytes: farther back than the 32 KB a match may reach.
    {"RepeatsBeyondTheWindow", 100, 360, [](engine::RgbaImage& i) {
       engine::Random random(9);
       for (int y = 0; y < i.height; ++y) {
         for (int x = 0; x < i.width; ++x) {
           std::uint8_t* p = i.At(x, y);
           if (y >= 120) {
             std::copy(i.At(x, y - 120), i.At(x, y - 120) + 4, p);
           } else {
             for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(random.Range(0, 256));
           }
         }
       }
     }, 1.2},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PngRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
