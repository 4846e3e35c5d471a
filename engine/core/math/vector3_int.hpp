/*
 * Exact integer triples with componentwise addition and subtraction, and no overflow checks.
 */
#pragma once
// A 3D vector of ints. Value type.

#include "engine/core/math/vector3.hpp"

namespace engine {

struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

  constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
  // Exact on all three components, with no tolerance as in Vector3.
  constexpr bool operator==(Vector3Int o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(Vector3Int o) const { return !(*this == o); }
  // Must be requested by a cast, since integers beyond 16777216 in magnitude may round as floats.
  constexpr explicit operator Vector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
};

}  // namespace engine
