#pragma once
// The default texts of numbers and vectors that tools print and write into file names: a float as
// the shortest text that reads back to the same value ("1080", "0.5", "-2.25"), a 3D vector as
// "(x, y, z)" with two decimals each ("(1.00, -0.50, 0.00)"). Always with a decimal point,
// whatever the culture.

#include <string>

#include "engine/core/math/vector3.hpp"

namespace engine {

class DefaultText {
 public:
  static std::string Of(float value);
  static std::string Of(Vector3 value);
};

}  // namespace engine
