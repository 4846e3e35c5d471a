#pragma once
// A colour of four floats (r, g, b, a), each nominally in [0, 1], not premultiplied. Value type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math/mathf.hpp"

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }

  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return x + (y - x) * t;
  }
  static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }

  // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' optional, hex digits of either case).
  static std::optional<Color> FromHtml(std::string_view text);
  // "RRGGBBAA" in upper case.
  std::string ToHtmlRGBA() const;
  // Packed 0xAARRGGBB with each channel clamped and rounded.
  std::uint32_t ToArgb32() const;

  bool operator==(Color o) const {
    return Mathf::Approximately(r, o.r) && Mathf::Approximately(g, o.g) && Mathf::Approximately(b, o.b) &&
           Mathf::Approximately(a, o.a);
  }
  bool operator!=(Color o) const { return !(*this == o); }
};

}  // namespace engine
