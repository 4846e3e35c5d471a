#pragma once
// The hook between particles and physics. The physics layer installs a ParticleCollisionWorld as a
// world service (`world.SetService<ParticleCollisionWorld>(...)`); particle systems with collisions
// on then ask it, for each moving particle and step, whether the segment it travelled hit a collider.
// Components on the system's object that implement ParticleCollisionReceiver are told of each contact.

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

class ParticleCollisionWorld {
 public:
  virtual ~ParticleCollisionWorld() = default;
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
