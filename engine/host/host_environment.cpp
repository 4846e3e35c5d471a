/*
 * Looks for a display named in the environment; the form without parameters hands getenv to the
 * other, which does the test.
 */
#include "engine/host/host_environment.hpp"

#include <cstdlib>

namespace engine {

bool HostEnvironment::HasDisplay() {
  return HasDisplay([](const char* name) { return std::getenv(name); });
}

bool HostEnvironment::HasDisplay(const std::function<const char*(const char*)>& getEnv) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = getEnv(name);
    // An unset variable gives null, so the pointer is tested before its first character.
    if (value && *value) return true;
  }
  return false;
}

}  // namespace engine
