#pragma once
// What a 3D ray cast found: the nearest collider, where the ray enters it and how far along the ray.

#include "engine/core/math/vector3.hpp"

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;  // valid for the frame of the query
  Vector3 point;                 // world position where the ray enters the collider
  float distance = 0.0f;         // world units from the ray's origin to `point`
};

}  // namespace engine
