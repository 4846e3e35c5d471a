#pragma once
// One decoded picture of a video: RGBA texels (opaque, rows from the top) and when it is shown.
// Value type, handed from the decoding thread to the player.

#include "engine/render/rgba_image.hpp"

namespace engine {

struct VideoFrame {
  RgbaImage image;
  double time = 0.0;      // seconds from the start of the clip at which it is shown
  double duration = 0.0;  // seconds it stays
};

}  // namespace engine
