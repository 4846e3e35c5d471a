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
  std::uint8_t* Row(int y) { return coverage_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint8_t* Row(int y) const { return coverage_.data() + static_cast<std::size_t>(y) * width_; }
  // Covered pixels of row y lie in [RowBegin, RowEnd); an empty row has RowBegin >= RowEnd.
  int RowBegin(int y) const { return rowBegin_[static_cast<std::size_t>(y)]; }
  int RowEnd(int y) const { return rowEnd_[static_cast<std::size_t>(y)]; }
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
};

}  // namespace engine
