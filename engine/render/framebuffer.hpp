#pragma once
// The surface the compositor draws into: premultiplied RGBA pixels, rows from the top. The screen
// (owned by the render system) and every render texture hold one.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/color.hpp"
#include "engine/render/pixel.hpp"
#include "engine/render/rgba_image.hpp"

namespace engine {

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height) { Resize(width, height); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Keeps nothing of the old contents when the size changes.
  void Resize(int width, int height);
  void Clear(Color color);

  Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }

  // Pixel (x, y) as a straight colour; rows from the top. Clear outside.
  Color GetPixel(int x, int y) const;
  // The whole surface with straight alpha (what a PNG holds).
  RgbaImage ToImage() const;
  // The pixels as packed 0xAARRGGBB words with straight alpha (what the window host shows).
  void CopyToArgb(std::uint32_t* out, int outPitchPixels) const;
  bool WritePng(const std::filesystem::path& path, std::string* error = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace engine
