#pragma once
// One named-effect handle as a scene component, for objects that play one effect.

#include "engine/core/component.hpp"
#include "framework/effects/effect_config.hpp"

namespace Quelvar::Core::Effects {

class EffectConfigComponent : public engine::Component {
 public:
  EffectPlayer* PlayEffectInPos() { return m_effect.PlayEffectInPos(); }
  EffectPlayer* PlayEffectInParent() { return m_effect.PlayEffectInParent(); }
  void StopEffect() { m_effect.StopEffect(); }
  void FadeEffect() { m_effect.FadeEffect(); }
  bool IsPlaying() const { return m_effect.IsPlaying(); }

  void VisitFields(engine::FieldVisitor& v) override { v.Field("m_effect", m_effect); }

  EffectConfig m_effect;
};

}  // namespace Quelvar::Core::Effects
