/*
 * Scales the step by frame time, so the speed ignores frame rate: 45 over 0.02 s adds 0.9 degrees.
 */
#include "shell/screen_parts/rotation.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace Utilites {

void Rotation::Update() {
  engine::Transform& t = GetTransform();
  engine::Vector3 angles = t.LocalEulerAngles();
  angles.z += _speed * engine::Time::DeltaTime();
  t.SetLocalEulerAngles(angles);
}

}  // namespace Utilites
