/*
 * Plain four-component storage and arithmetic, in which w is treated like the other components.
 */
#pragma once
// A 4D vector of floats (homogeneous points, packed parameters). Value type.

#include "engine/core/math/vector3.hpp"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  // Drops w without dividing by it, so a homogeneous point with w other than 1 needs its division
  // done first.
  constexpr Vector3 XYZ() const { return {x, y, z}; }
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // The tolerance covers w too: vectors differing only in w are unequal.
  bool operator==(Vector4 o) const { return (*this - o).SqrMagnitude() < 9.99999944e-11f; }
  bool operator!=(Vector4 o) const { return !(*this == o); }
};

}  // namespace engine
