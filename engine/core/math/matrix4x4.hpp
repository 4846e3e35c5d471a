#pragma once
// A 4x4 float matrix in column-major order, used for affine transforms (translation, rotation, scale).
// Points are column vectors: p' = M * p.

#include "engine/core/math/quaternion.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/math/vector4.hpp"

namespace engine {

struct Matrix4x4 {
  // m[column][row]
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);

  float operator()(int row, int col) const { return m[col][row]; }
  float& operator()(int row, int col) { return m[col][row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 operator*(Vector4 v) const;
  // General inverse; the identity when the matrix is singular.
  Matrix4x4 Inverse() const;
};

}  // namespace engine
