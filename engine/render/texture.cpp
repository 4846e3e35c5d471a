#include "engine/render/texture.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/png_codec.hpp"

namespace engine {

Texture::Texture(RgbaImage image) : image_(std::move(image)) {}

std::uint64_t Texture::NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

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
  visibleBounds_.clear();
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

namespace engine {

const Texture::VisibleBounds& Texture::VisibleBoundsOf(const Rect& source) const {
  // The texels a quad of `source` samples: its own and one around them, within the picture.
  const int x0 = std::max(0, static_cast<int>(std::floor(source.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(source.y)) - 1);
  const int x1 = std::min(image_.width, static_cast<int>(std::ceil(source.XMax())) + 1);
  const int y1 = std::min(image_.height, static_cast<int>(std::ceil(source.YMax())) + 1);
  const std::array<int, 4> key = {x0, y0, x1, y1};
  auto found = visibleBounds_.find(key);
  if (found != visibleBounds_.end()) return found->second;
  VisibleBounds b;
  int lo[4] = {0, 0, 0, 0}, hi[4] = {0, 0, 0, 0};  // in doubled centres: 2i + 1
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (image_.At(x, y)[3] == 0) continue;
      const int cx = 2 * x + 1, cy = 2 * y + 1;
      const int values[4] = {cx, cy, cx + cy, cx - cy};
      for (int k = 0; k < 4; ++k) {
        if (b.empty || values[k] < lo[k]) lo[k] = values[k];
        if (b.empty || values[k] > hi[k]) hi[k] = values[k];
      }
      b.empty = false;
    }
  }
  for (int k = 0; k < 4; ++k) {
    b.lo[k] = lo[k] * 0.5f;
    b.hi[k] = hi[k] * 0.5f;
  }
  return visibleBounds_.emplace(key, b).first->second;
}

}  // namespace engine
