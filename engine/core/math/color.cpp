/*
 * Converts colours between float channels and 8-bit forms. Parsing maps pairs of hex digits to
 * bytes and then to floats; both output methods share Channel, so they quantise identically.
 */
#include "engine/core/math/color.hpp"

#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
int Channel(float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha stays 1 when only six digits are given, making the colour opaque.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    int hi = HexDigit(text[2 * i]);
    int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHtmlRGBA() const {
  // Eight hex digits plus the terminating zero.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", Channel(r), Channel(g), Channel(b), Channel(a));
  return buf;
}

std::uint32_t Color::ToArgb32() const {
  return (static_cast<std::uint32_t>(Channel(a)) << 24) | (static_cast<std::uint32_t>(Channel(r)) << 16) |
         (static_cast<std::uint32_t>(Channel(g)) << 8) | static_cast<std::uint32_t>(Channel(b));
}

}  // namespace engine
