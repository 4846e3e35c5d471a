#pragma once
// A 2D affine map (a 2x3 matrix): x' = a*x + c*y + tx, y' = b*x + d*y + ty. The compositor maps
// texels to framebuffer pixels with it and back. Value type.

#include <algorithm>

#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"

namespace engine {

struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static Affine2D Identity() { return {}; }
  static Affine2D Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The change of the result for a unit step of x (the first column) and of y (the second).
  Vector2 ColumnX() const { return {a, b}; }
  Vector2 ColumnY() const { return {c, d}; }
  float Determinant() const { return a * d - b * c; }

  // (*this) after `first`: Apply(first.Apply(p)).
  Affine2D operator*(const Affine2D& first) const {
    return {a * first.a + c * first.b,         b * first.a + d * first.b,
            a * first.c + c * first.d,         b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx,  b * first.tx + d * first.ty + ty};
  }

  // The axis-aligned box the map takes the rectangle's four corners into.
  Rect Bounds(const Rect& r) const {
    const Vector2 c[4] = {Apply({r.x, r.y}), Apply({r.XMax(), r.y}), Apply({r.x, r.YMax()}), Apply({r.XMax(), r.YMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }

  // False (and the identity) when the map is singular (a sprite seen edge on, or scaled to zero).
  bool Inverse(Affine2D& out) const {
    float det = Determinant();
    if (det > -1e-12f && det < 1e-12f) {
      out = Identity();
      return false;
    }
    float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
};

}  // namespace engine
