/*
 * Works on the free-order lists inside the shared groups: Init fills them, a drag borrows an order
 * without removing it, RemoveItem strikes it out and ReturnItem puts one back. The last two use
 * the part's current sorting order as the key, so the sequence of calls matters: after PlaceItem
 * has changed the order, RemoveItem strikes out the new one.
 */
#include "puzzle/sorting/sorting_order_common_system.hpp"

#include <algorithm>
#include <utility>

#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

SortingOrderCommonSystem::SortingOrderCommonSystem(Groups slicedCommonSequences,
                                                   std::shared_ptr<AvailablePositionsSystem> availablePositionsSystem)
    : _slicedCommonSequences(std::move(slicedCommonSequences)),
      _availablePositionsSystem(std::move(availablePositionsSystem)) {}

// Null groups are skipped. The match is by raw pointer, so a null part could match an empty member
// handle; the methods here therefore test the part as well.
std::shared_ptr<SlicedCommonSequence> SortingOrderCommonSystem::GroupOf(const Groups& groups, const ItemView* itemView) {
  for (const auto& group : groups) {
    if (group && group->Contains(itemView)) return group;
  }
  return nullptr;
}

// With free orders 2, 5 and 7 the highest rule gives 2 and the lowest rule gives 7; if both flags
// are set, the highest rule wins.
bool SortingOrderCommonSystem::MovingOrderOf(const SlicedCommonSequence& group, int& order) {
  const auto& free = group.availableSortingOrders;
  if (free.empty()) return false;
  if (group.HighestLayerMechanism) {
    order = *std::min_element(free.begin(), free.end());
    return true;
  }
  if (group.LowestLayerMechanism) {
    order = *std::max_element(free.begin(), free.end());
    return true;
  }
  return false;
}

void SortingOrderCommonSystem::Init() {
  for (const auto& group : _slicedCommonSequences) {
    if (group) group->Init();
  }
}

void SortingOrderCommonSystem::SetMovingOrder(ItemView* itemView) {
  auto group = GroupOf(_slicedCommonSequences, itemView);
  int order = 0;
  if (!group || !itemView || !MovingOrderOf(*group, order)) return;
  if (itemView->SortingOrder() != order) itemView->SetSortingOrder(order);
}

void SortingOrderCommonSystem::PlaceItem(ItemView* itemView, engine::Vector3 endPosition) {
  auto group = GroupOf(_slicedCommonSequences, itemView);
  if (!group || !itemView || !group->SetPositionLayerMechanism || !_availablePositionsSystem) return;
  itemView->SetSortingOrder(_availablePositionsSystem->GetOrderByDefaultCompletePosition(endPosition));
}

void SortingOrderCommonSystem::RemoveItem(ItemView* itemView) {
  auto group = GroupOf(_slicedCommonSequences, itemView);
  if (!group || !itemView) return;
  auto& free = group->availableSortingOrders;
  auto at = std::find(free.begin(), free.end(), itemView->SortingOrder());
  if (at != free.end()) free.erase(at);
}

// Call it before Reset, or the part's default order is put back instead of the one it held.
void SortingOrderCommonSystem::ReturnItem(ItemView* itemView) {
  auto group = GroupOf(_slicedCommonSequences, itemView);
  if (group && itemView) group->availableSortingOrders.push_back(itemView->SortingOrder());
}

void SortingOrderCommonSystem::Reset(ItemView* itemView) {
  if (itemView) itemView->SetDefaultSortingOrder();
}

}  // namespace GameModes::Sliced::Core
