/*
 * Links a part's completion to a spawned effect. A subscription waits for the first completion,
 * then PlayEffect picks the command that fits the effect and hands it to the command queue. Errors
 * thrown on the way are caught in the subscription's action.
 */
#include "puzzle/effects/sliced_object_effects.hpp"

#include <exception>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/position_effect_command.hpp"
#include "puzzle/commands/sprite_renderer_effect_command.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

namespace {
// Accepts null because the messages are also written when the part has already been destroyed.
std::string NameOf(const ItemView* view) { return view ? view->Name() : std::string("null"); }
}  // namespace

void SlicedObjectEffects::SubscribeEffect(const std::shared_ptr<ItemModel>& itemModel, const std::string& vfxName,
                                          engine::Handle<ItemView> itemView) {
  if (vfxName.empty()) return;
  _subscriptions.Add(itemModel, [this, vfxName, itemView] {
    // The subscription does not catch what its action throws, so without this an effect that fails
    // to spawn would throw into the code that completed the part.
    try {
      PlayEffect(vfxName, itemView.Get());
    } catch (const std::exception& e) {
      engine::Log::Error(fmt::format("Exception {0} {1} {2}", e.what(), vfxName, NameOf(itemView.Get())));
    }
  });
}

void SlicedObjectEffects::PlayEffect(const std::string& effectName, ItemView* itemView) {
  if (effectName.empty() || !itemView) {
    engine::Log::Warning(fmt::format("No exist effect on {0} ___ {1}", NameOf(itemView), effectName));
    return;
  }
  ::SlicedGameMode::Effects::EffectManager* manager = _effectManager.Get();
  if (!manager) throw std::runtime_error("no effect manager to spawn the effect");
  engine::Handle<ItemView> view(itemView);
  std::shared_ptr<::Core::CommandPattern::ICommand> command;
  // A name missing from the table also answers false here, so it takes the position command.
  if (manager->IsSpriteRendererShapeRequired(effectName)) {
    command = std::make_shared<Commands::SpriteRendererEffectCommand>(_effectManager, effectName, view);
  } else {
    command = std::make_shared<Commands::PositionEffectCommand>(_effectManager, effectName, view);
  }
  ::Core::CommandPattern::CommandManager::Run(std::move(command));
}

}  // namespace GameModes::Sliced::Core
