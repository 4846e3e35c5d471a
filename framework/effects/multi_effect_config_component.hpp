#pragma once
// Several named-effect handles as one scene component: each call applies to every handle in order.

#include <vector>

#include "engine/core/component.hpp"
#include "framework/effects/effect_config.hpp"

namespace Quelvar::Core::Effects {

class MultiEffectConfigComponent : public engine::Component {
 public:
  // One entry per handle, in list order; none for a handle that played nothing.
  std::vector<EffectPlayer*> PlayEffectInPos();
  std::vector<EffectPlayer*> PlayEffectInParent();
  void StopEffect();
  void FadeEffect();
  bool IsPlaying() const;

  void VisitFields(engine::FieldVisitor& v) override { v.Field("m_effects", m_effects); }

  std::vector<EffectConfig> m_effects;
};

}  // namespace Quelvar::Core::Effects
