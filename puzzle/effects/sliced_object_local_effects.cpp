/*
 * Switches effect objects that already sit in the picture, where the named effects are spawned as
 * copies. Init hides them all, SubscribeEffect waits for a part's first completion, and
 * EnableEffect then shows that part's object and moves it to the root. Parts and conditions are
 * matched by the identity of the view.
 */
#include "puzzle/effects/sliced_object_local_effects.hpp"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

void SlicedObjectLocalEffects::Init() {
  for (const auto& condition : _effectConditions) {
    if (engine::GameObject* effect = condition ? condition->Effect.Get() : nullptr) effect->SetActive(false);
  }
}

const PartedSlicedEffectConditions* SlicedObjectLocalEffects::FirstConditionOf(const ItemView* itemView) const {
  // Without this check, a null part would match a condition whose own view is empty, as both
  // compare as null.
  if (!itemView) return nullptr;
  for (const auto& condition : _effectConditions) {
    if (condition && condition->ItemView.Raw() == itemView) return condition.get();
  }
  return nullptr;
}

void SlicedObjectLocalEffects::SubscribeEffect(const std::shared_ptr<ItemModel>& itemModel,
                                               engine::Handle<ItemView> itemView) {
  // Checked up front so that parts without a condition leave no waiting handler; EnableEffect
  // searches again when the part completes.
  if (!FirstConditionOf(itemView.Get())) return;
  _subscriptions.Add(itemModel, [this, itemView] {
    try {
      EnableEffect(itemView.Get());
    } catch (const std::exception& e) {
      ItemView* view = itemView.Get();
      engine::Log::Error(fmt::format("Exception {0} {1}", e.what(), view ? view->Name() : std::string("null")));
    }
  });
}

void SlicedObjectLocalEffects::EnableEffect(ItemView* itemView) {
  const PartedSlicedEffectConditions* condition = FirstConditionOf(itemView);
  engine::GameObject* effect = condition ? condition->Effect.Get() : nullptr;
  if (!effect) return;
  // Switched on before the root is checked: with no root the effect still shows, but stays under
  // its part, and the throw ends up in the log.
  effect->SetActive(true);
  SlicedObjectRoot* root = _slicedObjectRoot.Get();
  if (!root) throw std::runtime_error("the picture has no SlicedObjectRoot to hold the effect " + effect->Name());
  effect->GetTransform().SetParent(&root->GetTransform(), true);
}

}  // namespace GameModes::Sliced::Core
