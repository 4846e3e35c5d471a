#pragma once
// Particle collisions through the physics layer: a particle's step is a 3D ray cast against the box
// colliders; the contact normal is the face of the collider's world box nearest the hit point (exact
// for boxes that are not turned). One per world, as its ParticleCollisionWorld.

#include "engine/render/particle_collision.hpp"

namespace engine {

class PhysicsParticleCollisions final : public ParticleCollisionWorld {
 public:
  std::optional<ParticleContact> Cast(Vector3 from, Vector3 to, int layerMask) override;
};

}  // namespace engine
