/*
 * Stores the premultiplied pixels of a surface, or of a band of its rows, and hands them out in
 * other forms. The buffer holds heldRows_ rows starting at surface row firstRow_, while callers go
 * on using surface row numbers. Resize holds the whole surface; ResizeBand holds part of it, which
 * MoveBand relabels without touching a pixel, so the next band must be cleared or overwritten.
 * Readers turn pixels into straight alpha on the way out.
 */
#include "engine/render/framebuffer.hpp"

#include <algorithm>
#include <cstring>

#include "engine/render/png_codec.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void Framebuffer::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // A whole surface that already has this size keeps its pixels, so a caller wanting it empty must
  // clear it.
  if (width == width_ && height == height_ && firstRow_ == 0 && heldRows_ == height) return;
  width_ = width;
  height_ = height;
  firstRow_ = 0;
  heldRows_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, 0);
}

void Framebuffer::ResizeBand(int width, int height, int rows) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  firstRow_ = 0;
  heldRows_ = std::clamp(rows, 0, height_);
  pixels_.assign(static_cast<std::size_t>(width_) * heldRows_, 0);
}

// With a height of 100 and 30 held rows, a firstRow of 90 becomes 70.
void Framebuffer::MoveBand(int firstRow) { firstRow_ = std::clamp(firstRow, 0, height_ - heldRows_); }

void Framebuffer::Clear(Color color) { Fill(pixel::FromColor(color)); }

void Framebuffer::Fill(Pixel value) { std::fill(pixels_.begin(), pixels_.end(), value); }

void Framebuffer::StreamRowsFrom(const Framebuffer& from, int y0, int y1) {
  auto holds = [y0, y1](const Framebuffer& f) { return y0 >= f.firstRow_ && y1 <= f.firstRow_ + f.heldRows_; };
  // A size mismatch, an empty range or a row either side does not hold copies nothing, silently.
  if (from.width_ != width_ || from.height_ != height_ || y0 >= y1 || !holds(from) || !holds(*this)) return;
  // Consecutive rows are one run of pixels in both.
  const Pixel* source = from.Row(y0);
  Pixel* to = Row(y0);
  std::size_t count = static_cast<std::size_t>(y1 - y0) * width_;
#if defined(__SSE2__)
  // The streaming store needs a 16-byte aligned destination, so single pixels go first; the source
  // may stay unaligned.
  while (count > 0 && (reinterpret_cast<std::uintptr_t>(to) & 15) != 0) {
    *to++ = *source++;
    --count;
  }
  for (; count >= 4; count -= 4, source += 4, to += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
  }
  // Streaming stores are weakly ordered; the fence puts them before any later store.
  _mm_sfence();
#endif
  // At most three pixels remain after the SSE2 loop; without SSE2 this copies the whole run.
  std::memcpy(to, source, count * sizeof(Pixel));
}

Color Framebuffer::GetPixel(int x, int y) const {
  if (x < 0 || x >= width_ || y < firstRow_ || y >= firstRow_ + heldRows_) return Color::Clear();
  return pixel::ToColor(Row(y)[x]);
}

RgbaImage Framebuffer::ToImage() const {
  RgbaImage image(width_, height_);
  for (int y = firstRow_; y < firstRow_ + heldRows_; ++y) {
    const Pixel* row = Row(y);
    for (int x = 0; x < width_; ++x) pixel::Unpremultiply(row[x], image.At(x, y));
  }
  return image;
}

void Framebuffer::CopyToArgb(std::uint32_t* out, int outPitchPixels) const {
  for (int y = firstRow_; y < firstRow_ + heldRows_; ++y) {
    const Pixel* row = Row(y);
    // `out` stands for surface row 0 even for a band: one starting at row 70 first writes at out +
    // 70 * outPitchPixels.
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
