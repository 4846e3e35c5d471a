#include "engine/render/framebuffer.hpp"

#include <algorithm>

#include "engine/render/png_codec.hpp"

namespace engine {

void Framebuffer::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, 0);
}

void Framebuffer::Clear(Color color) { std::fill(pixels_.begin(), pixels_.end(), pixel::FromColor(color)); }

Color Framebuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  return pixel::ToColor(Row(y)[x]);
}

RgbaImage Framebuffer::ToImage() const {
  RgbaImage image(width_, height_);
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixel::Unpremultiply(pixels_[i], image.pixels.data() + i * 4);
  return image;
}

void Framebuffer::CopyToArgb(std::uint32_t* out, int outPitchPixels) const {
  for (int y = 0; y < height_; ++y) {
    const Pixel* row = Row(y);
    std::uint32_t* dst = out + static_cast<std::size_t>(y) * outPitchPixels;
    for (int x = 0; x < width_; ++x) {
      std::uint8_t c[4];
      pixel::Unpremultiply(row[x], c);
      dst[x] = (static_cast<std::uint32_t>(c[3]) << 24) | (static_cast<std::uint32_t>(c[0]) << 16) |
               (static_cast<std::uint32_t>(c[1]) << 8) | c[2];
    }
  }
}

bool Framebuffer::WritePng(const std::filesystem::path& path, std::string* error) const {
  return PngCodec::WriteFile(path, ToImage(), error);
}

}  // namespace engine
