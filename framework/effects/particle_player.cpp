/*
 * Drives a list of particle systems as one effect. Its playing state is read from the systems, not
 * from the base flag, so it turns false by itself when they run out. Handles whose system is gone
 * are skipped.
 */
#include "framework/effects/particle_player.hpp"

#include <algorithm>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"

namespace Quelvar::Core::Effects {

void ParticlePlayer::VisitFields(engine::FieldVisitor& v) { v.Field("m_particles", m_particles); }

void ParticlePlayer::Start() {
  for (auto& handle : m_particles) {
    engine::ParticleSystem* system = handle.Get();
    if (system && system->main.stopAction == engine::ParticleStopAction::Disable) {
      system->main.stopAction = engine::ParticleStopAction::None;
    }
  }
}

bool ParticlePlayer::IsPlaying() const {
  return std::any_of(m_particles.begin(), m_particles.end(), [](const engine::Handle<engine::ParticleSystem>& h) {
    return h && h->IsPlaying();
  });
}

bool ParticlePlayer::IsLooping() const {
  return std::any_of(m_particles.begin(), m_particles.end(),
                     [](const engine::Handle<engine::ParticleSystem>& h) { return h && h->main.loop; });
}

void ParticlePlayer::OnValidate() {
  // A list filled in the template is kept as it is.
  if (!m_particles.empty()) return;
  for (engine::ParticleSystem* system : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
    m_particles.emplace_back(system);
  }
}

engine::Routine ParticlePlayer::FadeCoroutine() { return StopWhenNothingPlays(); }

void ParticlePlayer::Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation) {
  EffectPlayer::Play(parent, position, rotation);
  for (auto& handle : m_particles) {
    if (engine::ParticleSystem* system = handle.Get()) system->Play(false);
  }
}

void ParticlePlayer::Stop() {
  TryToStopCoroutine();
  for (auto& handle : m_particles) {
    if (engine::ParticleSystem* system = handle.Get()) system->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
  }
  // The systems are already cleared here, so a listener that asks IsPlaying gets false.
  EndEffect.Invoke(this);
  SetIsPlaying(false);
}

void ParticlePlayer::Fade() {
  // A second Fade replaces the running routine, so two never wait on the same systems.
  TryToStopCoroutine();
  for (auto& handle : m_particles) {
    if (engine::ParticleSystem* system = handle.Get()) system->Stop(false, engine::ParticleStopBehavior::StopEmitting);
  }
  // Emission has to end first, since the routine started here waits until no system plays. On an
  // inactive object the base calls Stop instead, which also clears the living particles.
  EffectPlayer::Fade();
}

}  // namespace Quelvar::Core::Effects
