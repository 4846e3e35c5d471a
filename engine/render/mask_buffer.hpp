#pragma once
// The union of the active sprite masks that apply to a group of renderers, rasterised for one
// framebuffer: one coverage byte per pixel (255 inside a mask, 0 outside), with each row's covered
// extent so that renderers drawn inside masks skip the empty parts at once. Made and cached by the
// render system for the length of one render.

#include <cstdint>
#include <vector>

namespace engine {

class MaskBuffer {
 public:
  void Reset(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Writing through Row() must be followed by ExtendRow() for the row (which also forgets whether
  // the row was solid).
  std::uint8_t* Row(int y) { return coverage_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint8_t* Row(int y) const { return coverage_.data() + static_cast<std::size_t>(y) * width_; }
  // Covered pixels of row y lie in [RowBegin, RowEnd); an empty row has RowBegin >= RowEnd.
  int RowBegin(int y) const { return rowBegin_[static_cast<std::size_t>(y)]; }
  int RowEnd(int y) const { return rowEnd_[static_cast<std::size_t>(y)]; }
  // True when every pixel of [RowBegin, RowEnd) of row y is covered (an ellipse or a rectangle gives
  // solid rows), so that drawing there needs no pixel-by-pixel stencil. False for an empty row.
  bool RowSolid(int y) const;
  // Marks [x0, x1) of row y covered.
  void Cover(int y, int x0, int x1);
  // Widens row y's extent to include [x0, x1) after its bytes were written through Row().
  void ExtendRow(int y, int x0, int x1);
  std::uint8_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x];
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> coverage_;
  std::vector<int> rowBegin_;
  std::vector<int> rowEnd_;
  // Per row: 1 solid, 0 not, -1 not known yet (worked out on first use).
  mutable std::vector<std::int8_t> rowSolid_;
};

}  // namespace engine
