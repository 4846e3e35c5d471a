#pragma once
// Facts about the machine the host runs on that decide how it runs: whether there is a display to
// open a window on. SDL can start without one, so its success says nothing; the environment does.

#include <functional>

namespace engine {

class HostEnvironment {
 public:
  // True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
  static bool HasDisplay();
  // The same with another source of environment variables (tests).
  static bool HasDisplay(const std::function<const char*(const char*)>& getEnv);
};

}  // namespace engine
