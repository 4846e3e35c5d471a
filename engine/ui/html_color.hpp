#pragma once
// HTML colour texts as UI documents and settings give them: "#" and 3, 4, 6 or 8 hexadecimal digits
// (RGB, RGBA, RRGGBB, RRGGBBAA; a digit of a short form stands for itself twice; without alpha the
// colour is opaque), or one of the usual colour names, case-insensitive ("red", "cyan", "blue",
// "darkblue", "lightblue", "purple", "yellow", "lime", "fuchsia", "white", "silver", "grey", "gray",
// "black", "orange", "brown", "maroon", "green", "olive", "navy", "teal", "aqua", "magenta").
// Stateless.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math/color.hpp"

namespace engine {

class HtmlColor {
 public:
  // nullopt for anything else (no "#", another count of digits, a non-hex digit, an unknown name).
  static std::optional<Color> Parse(std::string_view text);
  // "#" and eight upper-case hexadecimal digits RRGGBBAA.
  static std::string ToRgba(Color color);
};

}  // namespace engine
