#include "engine/render/texture.hpp"

#include "engine/render/png_codec.hpp"

namespace engine {

Texture::Texture(RgbaImage image) : image_(std::move(image)) {}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path, std::string* error) {
  auto image = PngCodec::ReadFile(path, error);
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>(std::move(*image));
  texture->SetAssetIdentity(path.string(), path.stem().string());
  return texture;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return Color::Clear();
  const std::uint8_t* p = image_.At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetImage(RgbaImage image) {
  image_ = std::move(image);
  samplesDirty_ = true;
  ++version_;
}

const Texture::Samples& Texture::GetSamples() const {
  if (!samplesDirty_) return samples_;
  samplesDirty_ = false;
  samples_.width = image_.width + 2;
  samples_.height = image_.height + 2;
  samples_.texels.assign(static_cast<std::size_t>(samples_.width) * samples_.height, 0);
  for (int y = 0; y < image_.height; ++y) {
    Pixel* row = samples_.texels.data() + static_cast<std::size_t>(y + 1) * samples_.width + 1;
    for (int x = 0; x < image_.width; ++x) {
      const std::uint8_t* p = image_.At(x, y);
      row[x] = pixel::Premultiply(p[0], p[1], p[2], p[3]);
    }
  }
  const int w = samples_.width;
  samples_.columnPairs.assign(static_cast<std::size_t>(w) * (samples_.height - 1) * 2, 0);
  for (int y = 0; y + 1 < samples_.height; ++y) {
    const Pixel* top = samples_.texels.data() + static_cast<std::size_t>(y) * w;
    Pixel* out = samples_.columnPairs.data() + static_cast<std::size_t>(y) * w * 2;
    for (int x = 0; x < w; ++x) {
      out[2 * x] = top[x];
      out[2 * x + 1] = top[x + w];
    }
  }
  return samples_;
}

}  // namespace engine
