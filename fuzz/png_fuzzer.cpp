// PNG files: the input is a picture decoded as the resource store decodes sprites and textures.

#include <span>

#include "engine/render/png_codec.hpp"
#include "engine/render/texture.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::optional<engine::RgbaImage> image = engine::PngCodec::Decode(std::span<const std::uint8_t>(data, size), &error);
  if (image) (void)engine::PngCodec::Encode(*image);
  return 0;
}
