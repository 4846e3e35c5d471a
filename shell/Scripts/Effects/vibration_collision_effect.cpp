/*
 * Turns a reported particle collision into one impact haptic of the configured strength, whatever
 * was hit.
 */
#include "shell/Scripts/Effects/vibration_collision_effect.hpp"

#include "shell/Plugins/Quivra/Base/Scripts/vibro_manager.hpp"

namespace Game::Effects {

void VibrationCollisionEffect::OnParticleCollision(engine::ParticleSystem&, const engine::ParticleContact&) {
  Quivra::VibroManager::Impact(_impactFeedback);
}

}  // namespace Game::Effects
