/*
 * Componentwise arithmetic, length and distance for float pairs. Normalisation and comparison use
 * small tolerances, so near-zero and near-equal values are treated as zero and equal.
 */
#pragma once
// A 2D vector of floats (world units or pixels, by context). Value type.

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Does not check for zero; callers must rule it out, as Normalized does.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }

  // Avoids the square root, so prefer it for comparing lengths; compare against a squared limit.
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const {
    float m = Magnitude();
    // Vectors no longer than 1e-5 become zero instead of being divided by a tiny length. (3, 4)
    // has length 5 and becomes (0.6, 0.8).
    return m > 1e-5f ? *this / m : Zero();
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

  // Equal when the squared distance is below the engine's vector tolerance.
  bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 9.99999944e-11f; }
  // Follows the tolerance of ==, about 1e-5 in distance. Such equality is not transitive, so it
  // does not suit hash keys.
  bool operator!=(Vector2 o) const { return !(*this == o); }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace engine
