#pragma once
// The surface the compositor draws into: premultiplied RGBA pixels, rows from the top. The screen
// (owned by the render system) and every render texture hold one. A band framebuffer holds only
// some consecutive rows of a surface (the render system draws a large frame band by band through
// one that stays in the processor's cache); drawing sees the whole surface's size.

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
  // Makes this a band of a width x height surface holding `rows` rows (from row 0).
  void ResizeBand(int width, int height, int rows);
  // Which rows a band holds: [FirstRow(), FirstRow() + HeldRows()). The held pixels keep their
  // values when the band moves; 0 <= firstRow <= Height() - HeldRows().
  void MoveBand(int firstRow);
  int FirstRow() const { return firstRow_; }
  int HeldRows() const { return heldRows_; }
  // Fills the held rows.
  void Clear(Color color);
  void Fill(Pixel value);

  // Row y of the surface; only held rows may be used.
  Pixel* Row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y - firstRow_) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::ptrdiff_t>(y - firstRow_) * width_; }
  // The held pixels.
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  // Copies rows [y0, y1) of `from` (a surface, or band of one, of this size; both hold the rows)
  // into the same rows here, with stores that go past the processor's caches: for rows that are
  // not read again soon, bypassing the cache spares reading their old contents in first.
  void StreamRowsFrom(const Framebuffer& from, int y0, int y1);

  // Pixel (x, y) as a straight colour; rows from the top. Clear outside the held rows.
  Color GetPixel(int x, int y) const;
  // The whole surface with straight alpha (what a PNG holds); rows a band does not hold are clear.
  RgbaImage ToImage() const;
  // The held rows as packed 0xAARRGGBB words with straight alpha (what the window host shows).
  void CopyToArgb(std::uint32_t* out, int outPitchPixels) const;
  bool WritePng(const std::filesystem::path& path, std::string* error = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int firstRow_ = 0;
  int heldRows_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace engine
