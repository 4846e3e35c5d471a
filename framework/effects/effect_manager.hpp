#pragma once
// The service in front of the effect pool: plays a named effect from it and stops every active one.
// One per container (EffectInstaller), made when the container is built; it makes the pool's static
// copies as soon as it has the pool. Handles (EffectConfig) keep it weakly.

#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math/quaternion.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/inject/injectable.hpp"
#include "framework/effects/effects.hpp"

namespace engine {
class Transform;
}

namespace Quelvar::Core::Effects {

class EffectManager : public engine::Injectable, public std::enable_shared_from_this<EffectManager> {
 public:
  // Takes the pool from the container, then Init.
  void Inject(engine::DiContainer& container) override;
  // Makes the pool's static copies.
  void Init();

  // A copy of the named effect from the pool, played under `parent` (none: where it hangs) at the
  // local `position` and `rotation`, and marked active. None when the pool has nothing to play.
  EffectPlayer* PlayEffect(const std::string& name, engine::Transform* parent, engine::Vector3 position,
                           engine::Quaternion rotation);
  void StopAllActiveEffects();

  Effects* Pool() const { return m_effects.Get(); }

 private:
  engine::Handle<Effects> m_effects;
};

}  // namespace Quelvar::Core::Effects
