/*
 * Stateless component picks in which the method name gives the output order and the component not
 * named is dropped. Float and integer vectors share the six names, and the argument type selects
 * the overload without converting between the two.
 */
#pragma once
// Swizzles from 3D to 2D vectors: the two named components in order.

#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector2_int.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/math/vector3_int.hpp"

namespace Tools {

struct Vector3ToVector2 {
  static engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }
  // The source z lands in the result's y: (1, 2, 3) gives (1, 3).
  static engine::Vector2 XZ(engine::Vector3 v) { return {v.x, v.z}; }
  static engine::Vector2 YX(engine::Vector3 v) { return {v.y, v.x}; }
  static engine::Vector2 YZ(engine::Vector3 v) { return {v.y, v.z}; }
  // Order matters: (1, 2, 3) gives (3, 1) here, but XZ gives (1, 3).
  static engine::Vector2 ZX(engine::Vector3 v) { return {v.z, v.x}; }
  static engine::Vector2 ZY(engine::Vector3 v) { return {v.z, v.y}; }

  static engine::Vector2Int XY(engine::Vector3Int v) { return {v.x, v.y}; }
  static engine::Vector2Int XZ(engine::Vector3Int v) { return {v.x, v.z}; }
  static engine::Vector2Int YX(engine::Vector3Int v) { return {v.y, v.x}; }
  static engine::Vector2Int YZ(engine::Vector3Int v) { return {v.y, v.z}; }
  static engine::Vector2Int ZX(engine::Vector3Int v) { return {v.z, v.x}; }
  static engine::Vector2Int ZY(engine::Vector3Int v) { return {v.z, v.y}; }
};

}  // namespace Tools
