#pragma once
// Screen and device facts of the current world: size in pixels, safe area, DPI, orientation; the host
// sets them, tests inject them.

#include "engine/core/math/rect.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenState {
  int width = 540;
  int height = 960;
  float dpi = 160.0f;
  Rect safeArea{0, 0, 540, 960};  // in pixels, origin bottom-left
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  bool multiTouchEnabled = true;
};

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static Rect SafeArea();
  static ScreenOrientation Orientation();
  // Sets width and height and makes the safe area the whole screen.
  static void SetSize(int width, int height);
  static void SetSafeArea(Rect area);
};

}  // namespace engine
