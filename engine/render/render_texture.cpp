/*
 * Cuts a rectangle out of a surface by converting the whole surface to an image and copying the
 * wanted rows, so a small area costs a full conversion too.
 */
#include "engine/render/render_texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

RgbaImage RenderTexture::ReadPixels(Rect area) const {
  // Edges round outward: x from 1.2 to 3.1 gives columns 1 to 3. The lower clamp at x0 keeps the
  // width from going negative.
  int x0 = std::clamp(static_cast<int>(std::floor(area.x)), 0, Width());
  int y0 = std::clamp(static_cast<int>(std::floor(area.y)), 0, Height());
  int x1 = std::clamp(static_cast<int>(std::ceil(area.XMax())), x0, Width());
  int y1 = std::clamp(static_cast<int>(std::ceil(area.YMax())), y0, Height());
  RgbaImage whole = ReadPixels();
  RgbaImage out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    std::memcpy(out.At(0, y - y0), whole.At(x0, y), static_cast<std::size_t>(x1 - x0) * 4);
  }
  return out;
}

}  // namespace engine
