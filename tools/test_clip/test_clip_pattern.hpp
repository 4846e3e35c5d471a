#pragma once
// The picture of the project's test clip, frame by frame, so that tests can check decoded frames
// against it: along the top, six 16x16 blocks spell the frame's number in binary (white for a set
// bit, lowest bit on the left); below them three 32-pixel stripes, red, green and blue. Every edge
// lies on the 16-pixel grid of the video's blocks, so the middle of each block keeps its colour
// through the encoder's colour subsampling.

#include <array>
#include <cstdint>

#include "tools/test_clip/clip_writer.hpp"

namespace tools {

class TestClipPattern {
 public:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 64;
  static constexpr int kFramesPerSecond = 8;
  static constexpr int kFrames = 12;
  static constexpr int kBlock = 16;

  static ClipSpec Spec();
  // The colour of pixel (x, y) (rows from the top) in frame `index`.
  static std::array<std::uint8_t, 3> ColorAt(int index, int x, int y);
  // Paints a whole frame (ClipWriter's painter).
  static void Paint(int index, std::uint8_t* rgb, int stride);
};

}  // namespace tools
