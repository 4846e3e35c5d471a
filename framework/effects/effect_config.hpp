#pragma once
// A named-effect handle that components embed: plays its effect from the pool at its parent's place
// or under its parent, and stops or fades what it played. It keeps the player of its last play only
// until that player ends (the pool may lend the same copy to someone else afterwards), and the
// manager weakly. A serialised record; a copy starts without a current player.

#include <memory>
#include <string>

#include "engine/core/delegate.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"
#include "framework/effects/effect_player.hpp"

namespace Quelvar::Core::Effects {

class EffectManager;

class EffectConfig {
 public:
  EffectConfig() = default;
  EffectConfig(std::string effectName, engine::Transform* parent);
  EffectConfig(const EffectConfig& other);
  EffectConfig& operator=(const EffectConfig& other);
  EffectConfig(EffectConfig&&) noexcept = default;
  EffectConfig& operator=(EffectConfig&&) noexcept = default;
  ~EffectConfig();

  // The manager given, else the project container's, resolved once and kept; none when neither.
  std::shared_ptr<EffectManager> GetEffectManager();
  void SetEffectManager(const std::shared_ptr<EffectManager>& manager) { m_effectManager = manager; }

  // Stops the previous effect, then plays the effect at the parent's world position (the copy stays
  // under the pool) with no rotation. None with an empty name, a parent that is gone, or nothing to
  // play.
  EffectPlayer* PlayEffectInPos();
  // As PlayEffectInPos, but under the parent, at its origin.
  EffectPlayer* PlayEffectInParent();
  void StopEffect();
  void FadeEffect();
  bool IsPlaying() const;
  EffectPlayer* CurrentEffectPlayer() const;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("m_effectName", m_effectName);
    v.Field("m_parent", m_parent);
  }

  std::string m_effectName;
  engine::Handle<engine::Transform> m_parent;

 private:
  // The current player and the end notice that forgets it; shared with the notice's handler, which
  // holds it weakly, so a handle moved in its owner's list still hears the end.
  struct Current {
    engine::Handle<EffectPlayer> player;
    engine::Delegate<void(EffectPlayer*)> onEnd;
  };

  EffectPlayer* Play(bool inParent);
  void Remember(EffectPlayer* player);
  void Forget();

  std::weak_ptr<EffectManager> m_effectManager;
  std::shared_ptr<Current> m_current = std::make_shared<Current>();
};

}  // namespace Quelvar::Core::Effects
