#pragma once
// A picture's part effects: when a part is first completed, the effect its level data names (VFXName)
// is spawned at the part through the command queue, rising from the part's sprite when the effect
// table asks for the sprite shape. Made by the picture at its build; lives with the picture.

#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "puzzle/effects/first_completion_subscriptions.hpp"
#include "puzzle/effects/effect_manager.hpp"

namespace GameModes::Sliced::Core {

class ItemModel;
class ItemView;

class SlicedObjectEffects {
 public:
  explicit SlicedObjectEffects(engine::Handle<::SlicedGameMode::Effects::EffectManager> effectManager)
      : _effectManager(std::move(effectManager)) {}

  // Nothing for an empty name. Otherwise the part's first completion plays the effect (once, however
  // often the part is completed again); a failure is logged as "Exception {0} {1} {2}" (its message,
  // the effect's name, the part) and the completion goes on.
  void SubscribeEffect(const std::shared_ptr<ItemModel>& itemModel, const std::string& vfxName,
                       engine::Handle<ItemView> itemView);
  // An empty name or a missing part: the warning "No exist effect on {0} ___ {1}" (the part, the name),
  // nothing spawned. Otherwise a SpriteRendererEffectCommand when the effect asks for the sprite shape,
  // else a PositionEffectCommand, through the command queue. Throws when the effect cannot be spawned
  // (no effect manager, no such effect); the command is then not queued.
  void PlayEffect(const std::string& effectName, ItemView* itemView);

  int WaitingSubscriptions() const { return _subscriptions.Waiting(); }

 private:
  engine::Handle<::SlicedGameMode::Effects::EffectManager> _effectManager;
  FirstCompletionSubscriptions _subscriptions;
};

}  // namespace GameModes::Sliced::Core
