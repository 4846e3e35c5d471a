#pragma once
// The effect player of an effect made of particle systems (listed in the template, each driven on its
// own, its child systems not included). Fade stops the emission and lets the living particles finish,
// then stops the player. A stopped effect keeps its object active: a system whose stop action would
// switch the object off is given the stop action that does nothing when the effect starts, so the
// owner decides when to hide it.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/particle_system.hpp"
#include "framework/effects/effect_player.hpp"

namespace Quelvar::Core::Effects {

class ParticlePlayer : public EffectPlayer {
 public:
  using ParticleList = std::vector<engine::Handle<engine::ParticleSystem>>;

  // The list itself (not a copy): owners reshape the systems through it.
  ParticleList& Particles() { return m_particles; }
  const ParticleList& Particles() const { return m_particles; }

  // Any system of the list plays (a system plays while it emits or has living particles).
  bool IsPlaying() const override;
  // Any system's main settings loop.
  bool IsLooping() const override;
  // An empty list takes every particle system of the object and its descendants.
  void OnValidate() override;
  // Once at once, then every frame: when no system plays any more, Stop.
  engine::Routine FadeCoroutine() override;
  // The base Play, then each system's Play in list order.
  void Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation) override;
  // Ends the fade routine, stops each system and clears its particles, raises EndEffect, clears the
  // playing flag.
  void Stop() override;
  // Ends the fade routine, stops the emission of each system, then the base Fade.
  void Fade() override;

  // Serialised: "m_particles" (the effect's systems, references inside the template).
  void VisitFields(engine::FieldVisitor& v) override;

  ParticleList m_particles;

 protected:
  void Start() override;
};

}  // namespace Quelvar::Core::Effects
