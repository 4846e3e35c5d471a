#include "engine/render/deflate_png_reader.hpp"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger pictures are left to the general reader, which applies its own limits.
constexpr std::uint64_t kMaxTexels = std::uint64_t{1} << 26;

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

bool ChunkIs(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One per thread, made on first use: it holds the decoding tables and is reused for every picture.
libdeflate_decompressor* Decompressor() {
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
  return decompressor.get();
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes a row's filter: `in` holds its filtered bytes, `out` receives the row, `above` is the row
// above as already unfiltered (nullptr for the first row, which has zeros above it). `bpp`: bytes per
// pixel. False for an unknown filter type.
bool Unfilter(std::uint8_t type, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* above, std::size_t bytes, std::size_t bpp) {
  switch (type) {
    case 0:
      std::memcpy(out, in, bytes);
      return true;
    case 1:
      for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(in[i] + (i >= bpp ? out[i - bpp] : 0));
      return true;
    case 2:
      if (!above) {
        std::memcpy(out, in, bytes);
      } else {
        for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(in[i] + above[i]);
      }
      return true;
    case 3:
      for (std::size_t i = 0; i < bytes; ++i) {
        const int left = i >= bpp ? out[i - bpp] : 0, up = above ? above[i] : 0;
        out[i] = static_cast<std::uint8_t>(in[i] + ((left + up) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < bytes; ++i) {
        const int left = i >= bpp ? out[i - bpp] : 0, up = above ? above[i] : 0;
        const int upLeft = above && i >= bpp ? above[i - bpp] : 0;
        out[i] = static_cast<std::uint8_t>(in[i] + Paeth(left, up, upLeft));
      }
      return true;
    default: return false;
  }
}

}  // namespace

std::optional<RgbaImage> DeflatePngReader::Read(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
  const std::uint8_t* p = bytes.data() + 8;
  const std::uint8_t* end = bytes.data() + bytes.size();
  // The header: first, 13 bytes.
  if (Be32(p) != 13 || !ChunkIs(p + 4, "IHDR")) return std::nullopt;
  const std::uint32_t width = Be32(p + 8), height = Be32(p + 12);
  const std::uint8_t depth = p[16], colour = p[17], compression = p[18], filter = p[19], interlace = p[20];
  if (width == 0 || height == 0 || std::uint64_t{width} * height > kMaxTexels) return std::nullopt;
  if (depth != 8 || (colour != 2 && colour != 6) || compression != 0 || filter != 0 || interlace != 0) return std::nullopt;
  const std::size_t bpp = colour == 6 ? 4 : 3;
  p += 8 + 13 + 4;

  // The image data may be split over several chunks; one span is inflated when it is not.
  std::span<const std::uint8_t> data;
  std::vector<std::uint8_t> joined;
  bool ended = false, seenData = false, dataClosed = false;
  while (!ended) {
    if (end - p < 12) return std::nullopt;
    const std::uint32_t length = Be32(p);
    if (length > static_cast<std::uint64_t>(end - p) - 12) return std::nullopt;
    const std::uint8_t* type = p + 4;
    const std::uint8_t* body = p + 8;
    if (ChunkIs(type, "IDAT")) {
      if (dataClosed) return std::nullopt;  // image data must be consecutive
      if (!seenData) {
        data = {body, length};
      } else {
        if (joined.empty()) joined.assign(data.begin(), data.end());
        joined.insert(joined.end(), body, body + length);
        data = joined;
      }
      seenData = true;
    } else {
      if (seenData) dataClosed = true;
      if (ChunkIs(type, "IEND")) {
        ended = true;
      } else if (ChunkIs(type, "tRNS")) {
        return std::nullopt;  // a transparent colour key: the general reader applies it
      } else if (!(type[0] & 0x20) && !ChunkIs(type, "PLTE")) {
        return std::nullopt;  // a critical chunk this reader does not know
      }
    }
    p += 12 + length;
  }
  if (!seenData) return std::nullopt;

  const std::size_t rowBytes = width * bpp;
  const std::size_t rawSize = (rowBytes + 1) * height;
  // More than deflate's largest ratio (1032 : 1) could make of the data: nothing of the header's
  // size is allocated for it.
  if (rawSize > data.size() * 1032 + 64) return std::nullopt;
  std::vector<std::uint8_t> raw(rawSize);
  std::size_t inflated = 0;
  if (libdeflate_zlib_decompress(Decompressor(), data.data(), data.size(), raw.data(), raw.size(), &inflated) != LIBDEFLATE_SUCCESS ||
      inflated != rawSize) {
    return std::nullopt;
  }

  RgbaImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(std::size_t{width} * height * 4);
  const std::size_t outRow = std::size_t{width} * 4;
  std::vector<std::uint8_t> rgb, rgbAbove;  // RGB rows, unfiltered before they are widened
  if (bpp == 3) {
    rgb.resize(rowBytes);
    rgbAbove.resize(rowBytes);
  }
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* in = raw.data() + y * (rowBytes + 1);
    std::uint8_t* out = image.pixels.data() + y * outRow;
    if (bpp == 4) {
      // RGBA rows are unfiltered straight into the picture.
      if (!Unfilter(in[0], in + 1, out, y ? out - outRow : nullptr, rowBytes, bpp)) return std::nullopt;
      continue;
    }
    if (!Unfilter(in[0], in + 1, rgb.data(), y ? rgbAbove.data() : nullptr, rowBytes, bpp)) return std::nullopt;
    for (std::size_t x = 0; x < width; ++x) {
      out[4 * x] = rgb[3 * x];
      out[4 * x + 1] = rgb[3 * x + 1];
      out[4 * x + 2] = rgb[3 * x + 2];
      out[4 * x + 3] = 255;
    }
    rgb.swap(rgbAbove);
  }
  return image;
}

}  // namespace engine
