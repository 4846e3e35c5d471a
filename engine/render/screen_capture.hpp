#pragma once
// The static face of screen captures on the current world: a PNG of the screen as rendered at the end
// of this frame.

#include <string>

namespace engine {

class ScreenCapture {
 public:
  static void CaptureScreenshot(const std::string& path);
};

}  // namespace engine
