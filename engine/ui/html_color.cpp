/*
 * Converts colour text to a Color and back. Parse branches on the first character: without a "#"
 * the text is searched for in a small name table, and with one its digits are decoded channel by
 * channel into floats from 0 to 1. Any bad input gives nullopt, never a partly filled colour, and
 * nothing is kept between calls.
 */
#include "engine/ui/html_color.hpp"

#include <cctype>

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Named {
  const char* name;
  Color color;
};

// RGBA bytes of the names.
constexpr Color Bytes(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

const Named kNames[] = {
    {"red", Bytes(255, 0, 0)},       {"cyan", Bytes(0, 255, 255)},     {"blue", Bytes(0, 0, 255)},
    {"darkblue", Bytes(0, 0, 160)},  {"lightblue", Bytes(173, 216, 230)}, {"purple", Bytes(128, 0, 128)},
    {"yellow", Bytes(255, 255, 0)},  {"lime", Bytes(0, 255, 0)},       {"fuchsia", Bytes(255, 0, 255)},
    {"white", Bytes(255, 255, 255)}, {"silver", Bytes(192, 192, 192)}, {"grey", Bytes(128, 128, 128)},
    {"gray", Bytes(128, 128, 128)},  {"black", Bytes(0, 0, 0)},        {"orange", Bytes(255, 165, 0)},
    {"brown", Bytes(165, 42, 42)},   {"maroon", Bytes(128, 0, 0)},     {"green", Bytes(0, 128, 0)},
    {"olive", Bytes(128, 128, 0)},   {"navy", Bytes(0, 0, 128)},       {"teal", Bytes(0, 128, 128)},
    {"aqua", Bytes(0, 255, 255)},    {"magenta", Bytes(255, 0, 255)},
};

// Only the first argument is lowered, so names in the table must be written in lower case. Both
// texts must end together: neither "re" nor "redd" matches "red".
bool SameName(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return i == a.size() && !b[i];
}

}  // namespace

std::optional<Color> HtmlColor::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    for (const Named& n : kNames) {
      if (SameName(text, n.name)) return n.color;
    }
    return std::nullopt;
  }
  text.remove_prefix(1);
  const std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  // Channels the text doesn't give keep 1, which is what makes RGB and RRGGBB opaque.
  float out[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < channels; ++i) {
    int value = 0;
    if (shortForm) {
      int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      // Times 17 repeats the hexadecimal digit: 8 becomes 136 (0x88) and f becomes 255.
      value = d * 17;
    } else {
      int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    out[i] = static_cast<float>(value) / 255.0f;
  }
  return Color(out[0], out[1], out[2], out[3]);
}

std::string HtmlColor::ToRgba(Color color) { return "#" + color.ToHtmlRGBA(); }

}  // namespace engine
