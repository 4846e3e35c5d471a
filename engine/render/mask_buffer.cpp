/*
 * Keeps a coverage byte per pixel together with each row's covered extent and a cached answer to
 * whether that extent has gaps. Reset sizes all of them, and Cover and ExtendRow then widen the
 * extent and drop the cached answer, which RowSolid works out again when asked.
 */
#include "engine/render/mask_buffer.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

void MaskBuffer::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  coverage_.assign(static_cast<std::size_t>(width_) * height_, 0);
  // An empty row starts as [width, 0), so the first min and max take over a new span's ends
  // exactly.
  rowBegin_.assign(static_cast<std::size_t>(height_), width_);
  rowEnd_.assign(static_cast<std::size_t>(height_), 0);
  rowSolid_.assign(static_cast<std::size_t>(height_), -1);
}

bool MaskBuffer::RowSolid(int y) const {
  if (y < 0 || y >= height_) return false;
  std::int8_t& solid = rowSolid_[static_cast<std::size_t>(y)];
  if (solid < 0) {
    const int x0 = RowBegin(y), x1 = RowEnd(y);
    solid = x0 < x1 && !std::memchr(Row(y) + x0, 0, static_cast<std::size_t>(x1 - x0));
  }
  return solid > 0;
}

void MaskBuffer::Cover(int y, int x0, int x1) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(0, x0);
  x1 = std::min(width_, x1);
  if (x0 >= x1) return;
  std::memset(Row(y) + x0, 255, static_cast<std::size_t>(x1 - x0));
  // The extent may span gaps: covering [0, 4) and then [6, 9) gives [0, 9), which RowSolid finds
  // not solid through the zero at 4.
  rowBegin_[static_cast<std::size_t>(y)] = std::min(rowBegin_[static_cast<std::size_t>(y)], x0);
  rowEnd_[static_cast<std::size_t>(y)] = std::max(rowEnd_[static_cast<std::size_t>(y)], x1);
  rowSolid_[static_cast<std::size_t>(y)] = -1;
}

void MaskBuffer::ExtendRow(int y, int x0, int x1) {
  if (y < 0 || y >= height_ || x0 >= x1) return;
  rowBegin_[static_cast<std::size_t>(y)] = std::min(rowBegin_[static_cast<std::size_t>(y)], std::max(0, x0));
  rowEnd_[static_cast<std::size_t>(y)] = std::max(rowEnd_[static_cast<std::size_t>(y)], std::min(width_, x1));
  rowSolid_[static_cast<std::size_t>(y)] = -1;
}

}  // namespace engine
