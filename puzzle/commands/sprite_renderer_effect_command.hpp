#pragma once
// Spawns a part's level effect as PositionEffectCommand does, then makes every particle system of the
// effect emit from the part's main sprite, so the particles rise from the part's silhouette. Undo
// destroys the spawned player.

#include <string>

#include "engine/core/handle.hpp"
#include "framework/effects/particle_player.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/effects/effect_manager.hpp"

namespace GameModes::Sliced::Core::Commands {

class SpriteRendererEffectCommand : public ::Core::CommandPattern::ICommand {
 public:
  SpriteRendererEffectCommand(engine::Handle<::SlicedGameMode::Effects::EffectManager> effectManager,
                              std::string effectName, engine::Handle<ItemView> itemView)
      : _effectManager(std::move(effectManager)), _effectName(std::move(effectName)), _itemView(std::move(itemView)) {}

  // Throws, spawning nothing, without a manager or a part, or when the manager has no such effect.
  void Execute() override;
  void Undo() override;

  Quelvar::Core::Effects::ParticlePlayer* Effect() const { return _effect.Get(); }

 private:
  engine::Handle<::SlicedGameMode::Effects::EffectManager> _effectManager;
  std::string _effectName;
  engine::Handle<ItemView> _itemView;
  engine::Handle<Quelvar::Core::Effects::ParticlePlayer> _effect;
};

}  // namespace GameModes::Sliced::Core::Commands
