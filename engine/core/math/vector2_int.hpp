/*
 * Exact integer pairs with componentwise arithmetic and no overflow checks, convertible to float
 * vectors on request.
 */
#pragma once
// A 2D vector of ints (grid cells, sizes in pixels). Value type.

#include "engine/core/math/vector2.hpp"

namespace engine {

struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
  // Exact comparison, unlike the tolerant one of Vector2.
  constexpr bool operator==(Vector2Int o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(Vector2Int o) const { return !(*this == o); }
  // Explicit because floats hold every integer exactly only up to 16777216 in magnitude; larger
  // values may round.
  constexpr explicit operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

}  // namespace engine
