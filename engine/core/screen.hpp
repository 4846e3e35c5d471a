#pragma once
// Screen and device facts of the current world: size in pixels, safe area, DPI, orientation; the host
// sets them, tests inject them.

#include <optional>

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

  // A size a tool may hold the screen at (the screenshot maker's captures): the frames are drawn at
  // it, headless and in a window, where the host shows them scaled to fit its window and does not
  // put the window's own size over them. Release gives back the size and safe area the screen had
  // when the first hold began; a hold while held only changes the size.
  void Hold(int heldWidth, int heldHeight) {
    if (!beforeHold) beforeHold = Saved{width, height, safeArea};
    width = heldWidth;
    height = heldHeight;
    safeArea = Rect(0, 0, static_cast<float>(heldWidth), static_cast<float>(heldHeight));
  }
  void Release() {
    if (!beforeHold) return;
    width = beforeHold->width;
    height = beforeHold->height;
    safeArea = beforeHold->safeArea;
    beforeHold.reset();
  }
  bool IsHeld() const { return beforeHold.has_value(); }

  struct Saved {
    int width;
    int height;
    Rect safeArea;
  };
  std::optional<Saved> beforeHold;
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
  // The held size of a tool (ScreenState::Hold).
  static void Hold(int width, int height);
  static void Release();
  static bool IsHeld();
};

}  // namespace engine
