#pragma once
// The world-to-local mapping of a transform as a 3x3 linear part and a translation, inverted once and
// cached by the colliders (a general 4x4 inverse per query would cost more than the whole test).

#include <cmath>

#include "engine/core/math/matrix4x4.hpp"
#include "engine/core/math/vector3.hpp"

namespace engine {

struct AffineFrame {
  // Rows of the inverse linear part, and the inverse translation.
  Vector3 r0, r1, r2, t;
  // False when the transform collapses a direction (a scale of 0): nothing can be hit then.
  bool invertible = false;

  static AffineFrame InverseOf(const Matrix4x4& m) {
    AffineFrame f;
    // Columns of the linear part.
    Vector3 a{m.m[0][0], m.m[0][1], m.m[0][2]};
    Vector3 b{m.m[1][0], m.m[1][1], m.m[1][2]};
    Vector3 c{m.m[2][0], m.m[2][1], m.m[2][2]};
    Vector3 bc = Vector3::Cross(b, c);
    float det = Vector3::Dot(a, bc);
    float scale = a.SqrMagnitude() * b.SqrMagnitude() * c.SqrMagnitude();
    // Relative test, so that tiny but valid objects stay hittable.
    if (!(std::fabs(det) > 1e-12f) || det * det < 1e-12f * scale) return f;
    float inv = 1.0f / det;
    f.r0 = bc * inv;
    f.r1 = Vector3::Cross(c, a) * inv;
    f.r2 = Vector3::Cross(a, b) * inv;
    Vector3 tr{m.m[3][0], m.m[3][1], m.m[3][2]};
    f.t = Vector3{-Vector3::Dot(f.r0, tr), -Vector3::Dot(f.r1, tr), -Vector3::Dot(f.r2, tr)};
    f.invertible = true;
    return f;
  }

  Vector3 Point(Vector3 p) const { return Vector3{Vector3::Dot(r0, p), Vector3::Dot(r1, p), Vector3::Dot(r2, p)} + t; }
  Vector3 Direction(Vector3 d) const { return {Vector3::Dot(r0, d), Vector3::Dot(r1, d), Vector3::Dot(r2, d)}; }
};

}  // namespace engine
