/*
 * Passes each call to the handles in m_effects and gathers their results. Each handle finds its
 * own manager and tracks its own player, so one that cannot play does not hold back the rest.
 */
#include "framework/effects/multi_effect_config_component.hpp"

#include <algorithm>

namespace Quelvar::Core::Effects {

std::vector<EffectPlayer*> MultiEffectConfigComponent::PlayEffectInPos() {
  std::vector<EffectPlayer*> players;
  players.reserve(m_effects.size());
  for (EffectConfig& effect : m_effects) players.push_back(effect.PlayEffectInPos());
  return players;
}

std::vector<EffectPlayer*> MultiEffectConfigComponent::PlayEffectInParent() {
  std::vector<EffectPlayer*> players;
  players.reserve(m_effects.size());
  for (EffectConfig& effect : m_effects) players.push_back(effect.PlayEffectInParent());
  return players;
}

void MultiEffectConfigComponent::StopEffect() {
  for (EffectConfig& effect : m_effects) effect.StopEffect();
}

void MultiEffectConfigComponent::FadeEffect() {
  for (EffectConfig& effect : m_effects) effect.FadeEffect();
}

bool MultiEffectConfigComponent::IsPlaying() const {
  // One playing handle is enough; an empty list gives false.
  return std::any_of(m_effects.begin(), m_effects.end(), [](const EffectConfig& e) { return e.IsPlaying(); });
}

}  // namespace Quelvar::Core::Effects
