#pragma once
// The default texts of numbers and vectors that tools print and write into file names: a float as
// the shortest text that reads back to the same value ("1080", "0.5", "-2.25"), a 3D vector as
// "(x, y, z)" with two decimals each ("(1.00, -0.50, 0.00)"). Always with a decimal point,
// whatever the culture. The local date and time of a wall clock as "MM/dd/yyyy HH:mm:ss" in the
// process's time zone (TZ), so a test injects the clock and fixes the zone.

#include <string>

#include "engine/core/math/vector3.hpp"

namespace engine {
class WallClock;
}

namespace engine {

class DefaultText {
 public:
  static std::string Of(float value);
  static std::string Of(Vector3 value);
  static std::string LocalDateTime(const WallClock& clock);
};

}  // namespace engine
