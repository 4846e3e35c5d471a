#pragma once
// The compositor's pixel: four 8-bit channels packed in a 32-bit word, r in the lowest byte, alpha in
// the highest, premultiplied by alpha. Helpers to convert from and to straight colours.

#include <algorithm>
#include <cstdint>

#include "engine/core/math/color.hpp"

namespace engine {

using Pixel = std::uint32_t;

namespace pixel {

constexpr Pixel Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr std::uint32_t R(Pixel p) { return p & 0xFFu; }
constexpr std::uint32_t G(Pixel p) { return (p >> 8) & 0xFFu; }
constexpr std::uint32_t B(Pixel p) { return (p >> 16) & 0xFFu; }
constexpr std::uint32_t A(Pixel p) { return p >> 24; }

inline std::uint32_t ToByte(float v) { return static_cast<std::uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// Straight 8-bit channels to a premultiplied pixel (rounded).
constexpr Pixel Premultiply(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return Pack((r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255, a);
}
inline Pixel FromColor(Color c) { return Premultiply(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

// Premultiplied pixel back to straight 8-bit channels (rounded; zero alpha gives black).
inline void Unpremultiply(Pixel p, std::uint8_t out[4]) {
  std::uint32_t a = A(p);
  if (a == 255) {
    out[0] = static_cast<std::uint8_t>(R(p));
    out[1] = static_cast<std::uint8_t>(G(p));
    out[2] = static_cast<std::uint8_t>(B(p));
    out[3] = 255;
    return;
  }
  if (a == 0) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
  out[0] = un(R(p));
  out[1] = un(G(p));
  out[2] = un(B(p));
  out[3] = static_cast<std::uint8_t>(a);
}

inline Color ToColor(Pixel p) {
  std::uint8_t c[4];
  Unpremultiply(p, c);
  return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

}  // namespace pixel
}  // namespace engine
