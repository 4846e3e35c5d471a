#pragma once
// A picture's local effects: effect objects of the picture (its _localEffectsConditions) that are
// hidden at the build and switched on when their part is first completed. A switched-on effect leaves
// its part for the picture's root, where it stays at its place in the world and visible whatever the
// part does afterwards. Made by the picture at its build; lives with the picture.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "puzzle/effects/first_completion_subscriptions.hpp"
#include "puzzle/picture/sliced_effect_conditions.hpp"
#include "puzzle/picture/sliced_object_root.hpp"

namespace GameModes::Sliced::Core {

class ItemModel;
class ItemView;

class SlicedObjectLocalEffects {
 public:
  using Conditions = std::vector<std::shared_ptr<PartedSlicedEffectConditions>>;

  // The picture's own condition records (the list is copied, the records are shared).
  SlicedObjectLocalEffects(Conditions effectConditions, engine::Handle<SlicedObjectRoot> slicedObjectRoot)
      : _effectConditions(std::move(effectConditions)), _slicedObjectRoot(std::move(slicedObjectRoot)) {}

  // Switches every condition's effect object off (conditions without one are passed over).
  void Init();
  // When a condition belongs to the part, its first completion runs EnableEffect; a failure is logged
  // as "Exception {0} {1}" (its message, the part). Parts without a condition subscribe nothing.
  void SubscribeEffect(const std::shared_ptr<ItemModel>& itemModel, engine::Handle<ItemView> itemView);
  // The part's first condition only: its effect object switched on and moved under the picture's root,
  // keeping its world position. Throws when the picture has no root component.
  void EnableEffect(ItemView* itemView);

  int WaitingSubscriptions() const { return _subscriptions.Waiting(); }

 private:
  const PartedSlicedEffectConditions* FirstConditionOf(const ItemView* itemView) const;

  Conditions _effectConditions;
  engine::Handle<SlicedObjectRoot> _slicedObjectRoot;
  FirstCompletionSubscriptions _subscriptions;
};

}  // namespace GameModes::Sliced::Core
