/*
 * Stateless helpers that callers use independently. The grid functions form an inverse pair that
 * counts cells row by row, while the random ones draw from the engine's shared generator and so
 * advance its state for its other users.
 */
#pragma once
// Vector helpers: swizzles into 3D, component-wise arithmetic, grid indexes and random values in a
// range.

#include <vector>

#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector2_int.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/math/vector4.hpp"
#include "engine/core/random.hpp"

namespace Tools {

struct VectorUtils {
  static engine::Vector3 XY1(engine::Vector2Int v) { return {F(v.x), F(v.y), 1}; }
  // The input's y moves to the output's z: (3, 5) gives (3, 1, 5).
  static engine::Vector3 X1Y(engine::Vector2Int v) { return {F(v.x), 1, F(v.y)}; }
  static engine::Vector3 XY0(engine::Vector2Int v) { return {F(v.x), F(v.y), 0}; }
  static engine::Vector3 X0Y(engine::Vector2Int v) { return {F(v.x), 0, F(v.y)}; }
  static engine::Vector3 Y0X(engine::Vector2Int v) { return {F(v.y), 0, F(v.x)}; }

  static engine::Vector3 XY0(engine::Vector2 v) { return {v.x, v.y, 0}; }
  static engine::Vector3 XY1(engine::Vector2 v) { return {v.x, v.y, 1}; }
  static engine::Vector3 X0Y(engine::Vector2 v) { return {v.x, 0, v.y}; }

  static engine::Vector3 XZ1(engine::Vector3 v) { return {v.x, v.z, 1}; }
  static engine::Vector3 X1Z(engine::Vector3 v) { return {v.x, 1, v.z}; }
  // Swaps y and z without dropping anything, so applying it twice restores the vector.
  static engine::Vector3 XZY(engine::Vector3 v) { return {v.x, v.z, v.y}; }
  static engine::Vector3 XZ0(engine::Vector3 v) { return {v.x, v.z, 0}; }
  static engine::Vector3 X0Z(engine::Vector3 v) { return {v.x, 0, v.z}; }
  static engine::Vector3 Z0X(engine::Vector3 v) { return {v.z, 0, v.x}; }

  static engine::Vector4 Multiply(engine::Vector4 a, engine::Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  static engine::Vector3 Multiply(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static engine::Vector2 Multiply(engine::Vector2 a, engine::Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Divisors are not checked here or in the overloads below; a zero component follows
  // floating-point division.
  static engine::Vector4 Divide(engine::Vector4 a, engine::Vector4 b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }
  static engine::Vector3 Divide(engine::Vector3 a, engine::Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
  static engine::Vector2 Divide(engine::Vector2 a, engine::Vector2 b) { return {a.x / b.x, a.y / b.y}; }

  // Only the width, gridSize.x, counts: with width 5, position (2, 3) gives 3 * 5 + 2 = 17.
  // Indexes are unique only while pos.x stays in 0 to width - 1.
  static int PositionToIndex(engine::Vector2Int gridSize, engine::Vector2Int pos) { return pos.y * gridSize.x + pos.x; }
  // gridSize.x must not be 0.
  static engine::Vector2Int IndexToPosition(engine::Vector2Int gridSize, int index) {
    // Undoes PositionToIndex for non-negative indexes: with width 5, 17 gives (17 % 5, 17 / 5) =
    // (2, 3).
    return {index % gridSize.x, index / gridSize.x};
  }

  // A float between range.x and range.y, both included.
  static float GetRandom(engine::Vector2 range) { return engine::Random::Shared().Range(range.x, range.y); }
  // An integer in [range.x, range.y), or up to range.y included when inclusive.
  static int GetRandom(engine::Vector2Int range, bool inclusive = false) {
    // The integer draw excludes its upper end, so inclusive raises it by one: (1, 3) draws from 1
    // to 3 instead of 1 to 2.
    return engine::Random::Shared().Range(range.x, inclusive ? range.y + 1 : range.y);
  }

  // (rows, columns) of a rectangular two-dimensional array.
  template <class T>
  static engine::Vector2Int GetSize(const std::vector<std::vector<T>>& array) {
    // Columns are read from the first row alone, and no rows gives (0, 0). Rows come first here,
    // whereas PositionToIndex expects the column count in x.
    return {static_cast<int>(array.size()), array.empty() ? 0 : static_cast<int>(array.front().size())};
  }

 private:
  // Braced initialization rejects an implicit int to float narrowing, hence this explicit cast.
  static float F(int v) { return static_cast<float>(v); }
};

}  // namespace Tools
