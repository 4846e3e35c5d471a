/*
 * Computes each pixel purely from the frame number and its position, so a test can ask for an
 * expected colour without painting a frame.
 */
#include "tools/test_clip/test_clip_pattern.hpp"

namespace tools {

ClipSpec TestClipPattern::Spec() {
  ClipSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.framesPerSecond = kFramesPerSecond;
  spec.frames = kFrames;
  spec.crf = 18;
  return spec;
}

std::array<std::uint8_t, 3> TestClipPattern::ColorAt(int index, int x, int y) {
  if (y < kBlock) {
    // Frame 5 is binary 101, so x 0 to 15 and 32 to 47 are white. Frame numbers stop at 11, which
    // leaves the last two blocks black.
    const int bit = x / kBlock;
    const bool set = (index >> bit) & 1;
    return set ? std::array<std::uint8_t, 3>{255, 255, 255} : std::array<std::uint8_t, 3>{0, 0, 0};
  }
  switch (x / 32) {
    case 0: return {230, 30, 30};
    case 1: return {30, 200, 60};
    default: return {40, 60, 220};
  }
}

void TestClipPattern::Paint(int index, std::uint8_t* rgb, int stride) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      auto c = ColorAt(index, x, y);
      std::uint8_t* p = rgb + y * stride + x * 3;
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
    }
  }
}

}  // namespace tools
