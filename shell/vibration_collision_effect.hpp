#pragma once
// Sits on a particle system's object: every particle collision it hears of plays an impact haptic of
// its kind (Soft unless set in the editor), through the haptics switch.

#include "engine/core/component.hpp"
#include "engine/render/particle_collision.hpp"
#include "shell/haptics/impact_feedback.hpp"

namespace Game::Effects {

class VibrationCollisionEffect : public engine::Component, public engine::ParticleCollisionReceiver {
 public:
  void OnParticleCollision(engine::ParticleSystem& system, const engine::ParticleContact& contact) override;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("_impactFeedback", _impactFeedback); }

  Quivra::ImpactFeedback _impactFeedback = Quivra::ImpactFeedback::Soft;
};

}  // namespace Game::Effects
