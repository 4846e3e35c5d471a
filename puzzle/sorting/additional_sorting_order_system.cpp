/*
 * Keeps the stacking orders of groups whose placed parts can be picked up again. Init must run
 * first to fill the free orders; a touch then lends the part one, and a drop inside a zone takes
 * it off the free list. A part remembered through CacheResetItem still owns its order, so touching
 * or placing it changes nothing here, and ReturnViewToZone releases it.
 */
#include "puzzle/sorting/additional_sorting_order_system.hpp"

#include <algorithm>
#include <utility>

#include "puzzle/sorting/sorting_order_common_system.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

// A vector of derived pointers does not convert to a vector of base pointers, so the pointers are
// copied one by one; the group objects stay shared.
AdditionalSortingOrderSystem::AdditionalSortingOrderSystem(
    const std::vector<std::shared_ptr<AdditionalPointsSequence>>& slicedCommonSequences,
    WeakItemControllers itemControllers)
    : _slicedCommonSequences(slicedCommonSequences.begin(), slicedCommonSequences.end()),
      _itemControllers(std::move(itemControllers)) {}

void AdditionalSortingOrderSystem::Init() {
  for (const auto& group : _slicedCommonSequences) {
    if (group) group->Init();
  }
}

bool AdditionalSortingOrderSystem::Exist(const ItemView* itemView) const {
  return SortingOrderCommonSystem::GroupOf(_slicedCommonSequences, itemView) != nullptr;
}

// A member counts as not placed when the controller list is gone or it has no entry or model.
bool AdditionalSortingOrderSystem::IsMemberCompleted(const ItemView* member) const {
  SharedItemControllers controllers = _itemControllers.lock();
  const ItemTriple* triple = controllers ? FindTriple(*controllers, member) : nullptr;
  return triple && triple->Model && triple->Model->IsCompleted.Value();
}

void AdditionalSortingOrderSystem::SetMovingOrder(ItemView* itemView) {
  if (IsCached(itemView)) return;
  auto group = SortingOrderCommonSystem::GroupOf(_slicedCommonSequences, itemView);
  int order = 0;
  if (!group || !itemView || !SortingOrderCommonSystem::MovingOrderOf(*group, order)) return;
  if (itemView->SortingOrder() != order) itemView->SetSortingOrder(order);
}

void AdditionalSortingOrderSystem::PlaceItem(ItemView* itemView) {
  auto group = SortingOrderCommonSystem::GroupOf(_slicedCommonSequences, itemView);
  if (!group || !itemView || IsCached(itemView)) return;
  auto& free = group->availableSortingOrders;
  auto at = std::find(free.begin(), free.end(), itemView->SortingOrder());
  if (at != free.end()) free.erase(at);
}

void AdditionalSortingOrderSystem::ReturnViewToZone(ItemView* itemView) {
  // The gap is read from the part's current order, so it must be closed before the default order
  // is written below.
  if (IsCached(itemView)) {
    ResetFromComplete(itemView);
    _cachedItem.Reset();
  }
  if (itemView) itemView->SetDefaultSortingOrder();
}

// With cached orders 3, 4, 5, 6 and parts placed at 3, 4 and 5, taking back the part at 3 moves
// the others to 3 and 4 and leaves 5 and 6 free.
void AdditionalSortingOrderSystem::ResetFromComplete(ItemView* itemView) {
  auto group = SortingOrderCommonSystem::GroupOf(_slicedCommonSequences, itemView);
  if (!group || !itemView) return;
  const int gap = itemView->SortingOrder();
  std::vector<ItemView*> above;
  for (const auto& member : group->CommonItems) {
    ItemView* view = member.Get();
    if (!view || view == itemView) continue;
    if (view->SortingOrder() > gap && IsMemberCompleted(view)) above.push_back(view);
  }
  std::stable_sort(above.begin(), above.end(),
                   [](const ItemView* a, const ItemView* b) { return a->SortingOrder() < b->SortingOrder(); });
  // One pass over the old orders: each takes the order of the one below it, the first the gap's.
  int next = gap;
  for (ItemView* view : above) {
    int old = view->SortingOrder();
    view->SetSortingOrder(next);
    next = old;
  }
  // Must follow the shift, since it strikes out the orders held now. The returned part is not
  // skipped: its order is freed only if its model already reads as not completed.
  std::vector<int> free = group->cachedSortingOrders;
  for (const auto& member : group->CommonItems) {
    ItemView* view = member.Get();
    if (!view || !IsMemberCompleted(view)) continue;
    auto at = std::find(free.begin(), free.end(), view->SortingOrder());
    if (at != free.end()) free.erase(at);
  }
  group->availableSortingOrders = std::move(free);
}

}  // namespace GameModes::Sliced::Core
