/*
 * Turns each reported particle collision into one haptic impact, whatever the particle system or
 * contact.
 */
#include "shell/vibration_collision_effect.hpp"

#include "shell/haptics/vibro_manager.hpp"

namespace Game::Effects {

void VibrationCollisionEffect::OnParticleCollision(engine::ParticleSystem&, const engine::ParticleContact&) {
  Quivra::VibroManager::Impact(_impactFeedback);
}

}  // namespace Game::Effects
