#pragma once
// A quick reader for the common kind of PNG, which the game's tools and screenshots write: 8 bits per
// channel, RGB or RGBA, not interlaced. The image data is inflated by libdeflate in one call and
// unfiltered row by row. Any other kind of PNG, and any fault, gives nothing: PngCodec then hands the
// bytes to its general reader, which decodes every kind and words the errors. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/rgba_image.hpp"

namespace engine {

class DeflatePngReader {
 public:
  static std::optional<RgbaImage> Read(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
