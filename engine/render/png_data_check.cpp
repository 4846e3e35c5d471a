#include "engine/render/png_data_check.hpp"

#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate's largest ratio: a 258-byte match coded in two bits.
constexpr std::uint64_t kMaxInflation = 1032;

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

int Channels(int colour) {
  switch (colour) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

bool DepthAllowed(int depth, int colour) {
  switch (colour) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

}  // namespace

std::uint64_t PngDataCheck::RawSize(std::uint32_t width, std::uint32_t height, int depth, int colour, bool interlaced) {
  if (!DepthAllowed(depth, colour)) return 0;
  const std::uint64_t bits = static_cast<std::uint64_t>(Channels(colour)) * depth;
  auto passBytes = [&](std::uint64_t w, std::uint64_t h) -> std::uint64_t {
    if (w == 0 || h == 0) return 0;
    return h * (1 + (w * bits + 7) / 8);
  };
  if (!interlaced) return passBytes(width, height);
  // The seven passes: where each starts and how far apart its pixels lie, across and down.
  static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::uint64_t total = 0;
  for (const auto& p : kPasses) {
    const std::uint64_t w = width > static_cast<std::uint32_t>(p[0]) ? (width - p[0] + p[2] - 1) / p[2] : 0;
    const std::uint64_t h = height > static_cast<std::uint32_t>(p[1]) ? (height - p[1] + p[3] - 1) / p[3] : 0;
    total += passBytes(w, h);
  }
  return total;
}

std::optional<std::string> PngDataCheck::Refusal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
  const std::uint8_t* p = bytes.data() + 8;
  const std::uint8_t* end = bytes.data() + bytes.size();
  if (Be32(p) != 13 || std::memcmp(p + 4, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t width = Be32(p + 8), height = Be32(p + 12);
  const int depth = p[16], colour = p[17], interlace = p[20];
  p += 8 + 13 + 4;

  std::uint64_t dataBytes = 0;  // in the image data chunks
  while (p < end) {
    // The general reader sizes its buffer by a chunk's length before it reads the chunk.
    if (end - p < 12 || Be32(p) > static_cast<std::uint64_t>(end - p) - 12) return std::string("a chunk runs past the end of the file");
    const std::uint32_t length = Be32(p);
    if (std::memcmp(p + 4, "IDAT", 4) == 0) dataBytes += length;
    if (std::memcmp(p + 4, "IEND", 4) == 0) break;
    p += 12 + length;
  }
  // A header the reader itself refuses (no size, an unknown layout) is left for it to word.
  if (width == 0 || height == 0 || interlace > 1) return std::nullopt;
  const std::uint64_t rawSize = RawSize(width, height, depth, colour, interlace == 1);
  // More image data than any stream of this length can inflate to: the picture cannot be whole, and
  // nothing of the header's size is allocated for it.
  if (rawSize > 0 && dataBytes > 0 && rawSize > dataBytes * kMaxInflation + 64) return std::string("the image data is too short for its size");
  return std::nullopt;
}

}  // namespace engine
