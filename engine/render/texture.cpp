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

void Texture::SetImage(RgbaImage image, Samples samples) {
  SetImage(std::move(image));
  samples_ = std::move(samples);
  samplesDirty_ = false;
}

const Texture::Samples& Texture::GetSamples() const {
  if (!samplesDirty_) return samples_;
  samplesDirty_ = false;
  BuildSamples(image_, samples_);
  return samples_;
}

void Texture::BuildSamples(const RgbaImage& image, Samples& out) {
  out.width = image.width + 2;
  out.height = image.height + 2;
  out.texels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < image.height; ++y) {
    Pixel* row = out.texels.data() + static_cast<std::size_t>(y + 1) * out.width + 1;
    const std::uint8_t* p = image.At(0, y);
    for (int x = 0; x < image.width; ++x, p += 4) {
      // Drawn pictures are mostly opaque or clear, which premultiplying leaves as they are.
      const std::uint32_t a = p[3];
      row[x] = a == 255 ? pixel::Pack(p[0], p[1], p[2], 255) : a == 0 ? Pixel{0} : pixel::Premultiply(p[0], p[1], p[2], a);
    }
  }
  const int w = out.width;
  out.columnPairs.assign(static_cast<std::size_t>(w) * (out.height - 1) * 2, 0);
  for (int y = 0; y + 1 < out.height; ++y) {
    const Pixel* top = out.texels.data() + static_cast<std::size_t>(y) * w;
    Pixel* pairs = out.columnPairs.data() + static_cast<std::size_t>(y) * w * 2;
    for (int x = 0; x < w; ++x) {
      pairs[2 * x] = top[x];
      pairs[2 * x + 1] = top[x + w];
    }
  }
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
  // Along a row x, x + y and x - y all grow with x, so each row's extremes are at its first and last
  // visible texels: a row is walked in from both ends only, and an opaque picture (a video's) costs
  // two reads a row.
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = image_.At(0, y);
    int first = x0;
    while (first < x1 && row[first * 4 + 3] == 0) ++first;
    if (first == x1) continue;
    int last = x1 - 1;
    while (row[last * 4 + 3] == 0) --last;
    const int cf = 2 * first + 1, cl = 2 * last + 1, cy = 2 * y + 1;
    const int low[4] = {cf, cy, cf + cy, cf - cy}, high[4] = {cl, cy, cl + cy, cl - cy};
    for (int k = 0; k < 4; ++k) {
      if (b.empty || low[k] < lo[k]) lo[k] = low[k];
      if (b.empty || high[k] > hi[k]) hi[k] = high[k];
    }
    b.empty = false;
  }
  for (int k = 0; k < 4; ++k) {
    b.lo[k] = lo[k] * 0.5f;
    b.hi[k] = hi[k] * 0.5f;
  }
  return visibleBounds_.emplace(key, b).first->second;
}

}  // namespace engine
