// .sprite files: the input is a sprite description loaded from a content folder that holds a small
// picture for descriptions that cut a rectangle of a texture ("Sprites/atlas").

#include <filesystem>

#include "engine/render/png_codec.hpp"
#include "engine/render/sprite_loader.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

std::filesystem::path Root() {
  const std::filesystem::path root = fuzzsupport::Scratch() / "resources";
  engine::RgbaImage atlas;
  atlas.width = 8;
  atlas.height = 4;
  atlas.pixels.assign(8 * 4 * 4, 0);
  for (std::size_t i = 0; i < atlas.pixels.size(); ++i) atlas.pixels[i] = static_cast<std::uint8_t>(i * 37);
  std::filesystem::create_directories(root / "Sprites");
  engine::PngCodec::WriteFile(root / "Sprites" / "atlas.png", atlas);
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path root = (fuzzsupport::QuietLog(), Root());
  const std::filesystem::path file = root / "Sprites" / "fuzz.sprite";
  fuzzsupport::WriteFile(file, fuzzsupport::Text(data, size));
  std::string error;
  (void)engine::SpriteLoader::LoadFile(file, root, &error);
  return 0;
}
