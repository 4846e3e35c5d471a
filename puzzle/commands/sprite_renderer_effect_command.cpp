/*
 * Adds an emission shape to an effect that PositionEffectCommand's static helpers spawn and
 * destroy.
 */
#include "puzzle/commands/sprite_renderer_effect_command.hpp"

#include "puzzle/commands/position_effect_command.hpp"

namespace GameModes::Sliced::Core::Commands {

void SpriteRendererEffectCommand::Execute() {
  _effect = PositionEffectCommand::Spawn(_effectManager, _effectName, _itemView);
  Quelvar::Core::Effects::ParticlePlayer* player = _effect.Get();
  ItemView* view = _itemView.Get();
  // Spawn has already thrown if the part is missing, so this mainly covers a spawn that gave no
  // player.
  if (!player || !view) return;
  for (auto& handle : player->Particles()) {
    if (engine::ParticleSystem* system = handle.Get()) system->SetShapeSpriteRenderer(view->SpriteRenderer());
  }
}

void SpriteRendererEffectCommand::Undo() { PositionEffectCommand::DestroyEffect(_effect); }

}  // namespace GameModes::Sliced::Core::Commands
