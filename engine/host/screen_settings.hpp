#pragma once
// The simulated device screen a host runs with: its size in pixels, its DPI, and the insets that a
// notch or rounded corners take from each edge (the safe area is the screen less the insets). Read
// from the project's settings file ("screen.json") and overridden by the command line
// (--screen WxH, --dpi N, --safe-insets LEFT,BOTTOM,RIGHT,TOP). Value type.
//
//   { "width": 540, "height": 960, "dpi": 160, "safeInsets": { "left": 0, "bottom": 0, "right": 0, "top": 44 } }

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math/rect.hpp"
#include "engine/core/screen.hpp"

namespace engine {

struct SafeInsets {
  int left = 0, bottom = 0, right = 0, top = 0;
};

struct ScreenSettings {
  int width = 540;
  int height = 960;
  float dpi = 160.0f;
  SafeInsets insets;

  // The settings of the file; a missing file gives the defaults silently, a broken one the defaults
  // with an error naming the file and what is wrong (keys that do not fit are each refused alone).
  static ScreenSettings LoadFile(const std::filesystem::path& path);
  // Command-line forms: "WxH" (1..16384 each), a DPI above 0, "L,B,R,T" (whole pixels from 0).
  static std::optional<std::pair<int, int>> ParseSize(std::string_view text);
  static std::optional<float> ParseDpi(std::string_view text);
  static std::optional<SafeInsets> ParseInsets(std::string_view text);

  // The safe area on a screen of width x height: insets that leave no room are scaled down to fit
  // (logged once by ApplyTo).
  Rect SafeAreaFor(int screenWidth, int screenHeight) const;
  // Writes size, DPI, safe area and the orientation that the size implies.
  void ApplyTo(ScreenState& screen) const;
};

}  // namespace engine
