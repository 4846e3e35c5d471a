/*
 * Stateless component shuffles in which a swizzle's name spells its output from left to right.
 * Float and integer vectors share the same names; the argument type picks the overload, and the
 * result stays in that family.
 */
#pragma once
// Swizzles from 2D to 3D vectors, with 0 or 1 as literal components.

#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector2_int.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/math/vector3_int.hpp"

namespace Tools {

struct Vector2ToVector3 {
  static engine::Vector3 XY0(engine::Vector2 v) { return {v.x, v.y, 0}; }
  static engine::Vector3 XY1(engine::Vector2 v) { return {v.x, v.y, 1}; }
  // The swap comes from the name's order: (3, 5) becomes (5, 3, 0).
  static engine::Vector3 YX0(engine::Vector2 v) { return {v.y, v.x, 0}; }
  static engine::Vector3 YX1(engine::Vector2 v) { return {v.y, v.x, 1}; }
  // XY0 and XY1 equal this with value 0 or 1.
  static engine::Vector3 Append(engine::Vector2 v, float value) { return {v.x, v.y, value}; }

  static engine::Vector3Int XY0(engine::Vector2Int v) { return {v.x, v.y, 0}; }
  static engine::Vector3Int XY1(engine::Vector2Int v) { return {v.x, v.y, 1}; }
  static engine::Vector3Int YX0(engine::Vector2Int v) { return {v.y, v.x, 0}; }
  static engine::Vector3Int YX1(engine::Vector2Int v) { return {v.y, v.x, 1}; }
  static engine::Vector3Int Append(engine::Vector2Int v, int value) { return {v.x, v.y, value}; }
};

}  // namespace Tools
