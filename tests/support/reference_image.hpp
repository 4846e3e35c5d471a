#pragma once
// Compares a rendered picture with a committed reference PNG, channel by channel within a tolerance.
// With PUZZLE_UPDATE_REFERENCE set in the environment the picture is written as the new reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/png_codec.hpp"

namespace testsupport {

inline void ExpectMatchesReference(const engine::RgbaImage& picture, const std::string& referencePath,
                                   int tolerance = 2) {
  if (std::getenv("PUZZLE_UPDATE_REFERENCE")) {
    ASSERT_TRUE(engine::PngCodec::WriteFile(referencePath, picture));
  }
  std::string error;
  auto reference = engine::PngCodec::ReadFile(referencePath, &error);
  ASSERT_TRUE(reference) << error;
  ASSERT_EQ(reference->width, picture.width);
  ASSERT_EQ(reference->height, picture.height);
  int worst = 0, off = 0;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    int d = std::abs(int(picture.pixels[i]) - int(reference->pixels[i]));
    worst = std::max(worst, d);
    if (d > tolerance) ++off;
  }
  EXPECT_EQ(off, 0) << "channels off by more than " << tolerance << "; worst difference " << worst;
}

}  // namespace testsupport
