#pragma once
// Spawns a part's level effect at the part's world position (the effect plays by its own start
// settings) and keeps the spawned player, which Undo destroys.

#include <string>

#include "engine/core/handle.hpp"
#include "framework/effects/particle_player.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/effects/effect_manager.hpp"

namespace GameModes::Sliced::Core::Commands {

class PositionEffectCommand : public ::Core::CommandPattern::ICommand {
 public:
  PositionEffectCommand(engine::Handle<::SlicedGameMode::Effects::EffectManager> effectManager, std::string effectName,
                        engine::Handle<ItemView> itemView)
      : _effectManager(std::move(effectManager)), _effectName(std::move(effectName)), _itemView(std::move(itemView)) {}

  // Throws, spawning nothing, without a manager or a part, or when the manager has no such effect.
  void Execute() override { _effect = Spawn(_effectManager, _effectName, _itemView); }
  void Undo() override { DestroyEffect(_effect); }

  Quelvar::Core::Effects::ParticlePlayer* Effect() const { return _effect.Get(); }

  // What both effect commands do: the manager's copy of the effect at the part's world position.
  static engine::Handle<Quelvar::Core::Effects::ParticlePlayer> Spawn(
      const engine::Handle<::SlicedGameMode::Effects::EffectManager>& effectManager, const std::string& effectName,
      const engine::Handle<ItemView>& itemView);
  static void DestroyEffect(const engine::Handle<Quelvar::Core::Effects::ParticlePlayer>& effect);

 private:
  engine::Handle<::SlicedGameMode::Effects::EffectManager> _effectManager;
  std::string _effectName;
  engine::Handle<ItemView> _itemView;
  engine::Handle<Quelvar::Core::Effects::ParticlePlayer> _effect;
};

}  // namespace GameModes::Sliced::Core::Commands
