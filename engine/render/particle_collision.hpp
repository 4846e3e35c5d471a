#pragma once
// The hook between particles and colliders. Particle systems with collisions on ask the world's
// ParticleCollisionWorld, for each moving particle and step, whether the segment it travelled hit a
// collider; components on the system's object that implement ParticleCollisionReceiver are told of
// each contact. The world's collision world is, unless one was set with
// `world.SetService<ParticleCollisionWorld>(...)`, the physics layer's 3D ray cast against box
// colliders (PhysicsParticleCollisions).

#include <optional>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"

namespace engine {

class Component;
class ParticleSystem;

struct ParticleContact {
  Vector3 point;
  Vector3 normal;  // unit, pointing away from the collider
  Handle<Component> collider;
};

class World;

class ParticleCollisionWorld {
 public:
  virtual ~ParticleCollisionWorld() = default;
  // The world's collision world, the physics one installed on first use.
  static ParticleCollisionWorld& Of(World& world);
  // The first contact on the segment from `from` to `to` (world space) with a collider on a layer
  // of `layerMask`, or nothing.
  virtual std::optional<ParticleContact> Cast(Vector3 from, Vector3 to, int layerMask) = 0;
};

class ParticleCollisionReceiver {
 public:
  virtual ~ParticleCollisionReceiver() = default;
  virtual void OnParticleCollision(ParticleSystem& system, const ParticleContact& contact) = 0;
};

}  // namespace engine
