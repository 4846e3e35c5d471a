/*
 * Creates one effect instance at a part and removes it again; both steps are static, so another
 * command can share them and keep its own handle.
 */
#include "puzzle/commands/position_effect_command.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace GameModes::Sliced::Core::Commands {

using Quelvar::Core::Effects::ParticlePlayer;

engine::Handle<ParticlePlayer> PositionEffectCommand::Spawn(
    const engine::Handle<::SlicedGameMode::Effects::EffectManager>& effectManager, const std::string& effectName,
    const engine::Handle<ItemView>& itemView) {
  auto* manager = effectManager.Get();
  if (!manager) throw std::runtime_error("no effect manager to spawn '" + effectName + "'");
  ItemView* view = itemView.Get();
  if (!view) throw std::runtime_error("no part to spawn '" + effectName + "' at");
  // Both handles are checked before this call, so the throws above leave nothing to clean up.
  return engine::Handle<ParticlePlayer>(manager->PlayEffect(effectName, view->GetTransform().Position()));
}

void PositionEffectCommand::DestroyEffect(const engine::Handle<ParticlePlayer>& effect) {
  // An empty handle, as before the first Execute, makes this a no-op; otherwise the player's whole
  // game object goes.
  if (ParticlePlayer* player = effect.Get()) player->GetWorld().Destroy(&player->GetGameObject());
}

}  // namespace GameModes::Sliced::Core::Commands
