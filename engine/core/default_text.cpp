/*
 * Formats floats, vectors and local times as text through small stack buffers, with fixed fallback
 * texts when a conversion fails.
 */
#include "engine/core/default_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/clock.hpp"

namespace engine {

std::string DefaultText::Of(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return "0";
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer, end);
}

std::string DefaultText::Of(Vector3 value) {
  char buffer[128];
  // At two decimals -0.004 would round to "-0.00", so it becomes 0, while -0.006 still prints as
  // "-0.01".
  auto part = [](float f) { return (std::abs(f) < 0.005f) ? 0.0f : f; };  // no "-0.00"
  std::snprintf(buffer, sizeof(buffer), "(%.2f, %.2f, %.2f)", static_cast<double>(part(value.x)),
                static_cast<double>(part(value.y)), static_cast<double>(part(value.z)));
  return buffer;
}

std::string DefaultText::LocalDateTime(const WallClock& clock) {
  const std::time_t seconds = static_cast<std::time_t>(clock.UtcNowSeconds());
  std::tm local{};
  // localtime_r returns null when the year cannot be represented.
  if (localtime_r(&seconds, &local) == nullptr) return "01/01/1970 00:00:00";
  char buffer[32];
  std::strftime(buffer, sizeof(buffer), "%m/%d/%Y %H:%M:%S", &local);
  return buffer;
}

}  // namespace engine
