// The default texts of floats and 3D vectors that tools print and put into file names.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/default_text.hpp"

namespace {

TEST(DefaultText, FloatsAndVectors) {
  const struct {
    float value;
    const char* text;
  } floats[] = {{1080.0f, "1080"}, {0.5f, "0.5"}, {-2.25f, "-2.25"}, {0.1f, "0.1"}, {0.0f, "0"},
                {std::numeric_limits<float>::quiet_NaN(), "NaN"}, {-std::numeric_limits<float>::infinity(), "-Infinity"}};
  for (const auto& c : floats) EXPECT_EQ(engine::DefaultText::Of(c.value), c.text) << c.text;

  const struct {
    engine::Vector3 value;
    const char* text;
  } vectors[] = {{{1, -0.5f, 0}, "(1.00, -0.50, 0.00)"}, {{-0.001f, 2.345f, 100.126f}, "(0.00, 2.35, 100.13)"}};
  for (const auto& c : vectors) EXPECT_EQ(engine::DefaultText::Of(c.value), c.text) << c.text;
}

}  // namespace
