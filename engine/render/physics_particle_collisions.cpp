/*
 * Finds what a particle hits on one step by casting a ray through the physics layer, and derives
 * the contact normal from the hit collider's world box. Of returns the service the world already
 * has, whichever implementation that is, and installs this one only when there is none.
 */
#include "engine/render/physics_particle_collisions.hpp"

#include <cmath>
#include <memory>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

ParticleCollisionWorld& ParticleCollisionWorld::Of(World& world) {
  if (auto* existing = world.FindService<ParticleCollisionWorld>()) return *existing;
  auto physics = std::make_shared<PhysicsParticleCollisions>();
  ParticleCollisionWorld& ref = *physics;
  world.SetService<ParticleCollisionWorld>(std::move(physics));
  return ref;
}

std::optional<ParticleContact> PhysicsParticleCollisions::Cast(Vector3 from, Vector3 to, int layerMask) {
  Vector3 path = to - from;
  float length = path.Magnitude();
  if (length <= 1e-6f) return std::nullopt;
  RaycastHit hit;
  if (!Physics::Raycast(Ray(from, path), hit, length, static_cast<std::uint32_t>(layerMask)) || !hit.collider)
    return std::nullopt;
  // The face of the world box that the point lies on (nearest to it).
  Bounds box = hit.collider->WorldBounds();
  Vector3 mn = box.Min(), mx = box.Max();
  Vector3 normal(0, 1, 0);
  float best = INFINITY;
  for (int axis = 0; axis < 3; ++axis) {
    // A flat axis has both its faces at the hit point, so its distance of zero would beat the real
    // face. If all three axes are flat, the normal stays up.
    if (box.extents[axis] <= 0.0f) continue;
    float toMin = std::fabs(hit.point[axis] - mn[axis]);
    float toMax = std::fabs(mx[axis] - hit.point[axis]);
    if (toMin < best) {
      best = toMin;
      normal = Vector3::Zero();
      normal[axis] = -1.0f;
    }
    // For a box from (0,0,0) to (2,2,2) hit at (1,2,1), x first gives (-1,0,0) at distance 1, then
    // the upper y face wins at distance 0 and the normal is (0,1,0). On a tie the earlier face
    // stays.
    if (toMax < best) {
      best = toMax;
      normal = Vector3::Zero();
      normal[axis] = 1.0f;
    }
  }
  ParticleContact contact;
  contact.point = hit.point;
  contact.normal = normal;
  contact.collider = Handle<Component>(hit.collider);
  return contact;
}

}  // namespace engine
