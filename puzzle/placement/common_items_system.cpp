/*
 * Holds one list of distance checkers per grouped part and judges drops against it. Init must run
 * first: it sets up the two sorting helpers and builds the checkers from the cells of the
 * positions system. NearestCell only looks; CanPlace uses its answer, removes the cell from the
 * lists, tells the helpers and drops the part. From then on Exist is false for that part.
 */
#include "puzzle/placement/common_items_system.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/log.hpp"
#include "puzzle/util/list_extensions.hpp"
#include "puzzle/picture/sliced_object_positions.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "puzzle/sorting/sorting_order_common_system.hpp"
#include "puzzle/sorting/swap_layers_system.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/placement/check_distance_system.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

// Members are initialised in the order the class declares them, not in the order written here. The
// helpers read _slicedCommonSequences and _availablePositionsSystem, so those two must stay
// declared ahead of them.
CommonItemsSystem::CommonItemsSystem(Groups slicedCommonSequences, engine::Handle<SlicedObjectPositions> slicedObjectPositions,
                                     float slicedModeDistanceToPlaceCell, engine::Handle<SlicedObjectRoot> slicedObjectRoot,
                                     std::shared_ptr<AvailablePositionsSystem> availablePositionsSystem)
    : _slicedCommonSequences(std::move(slicedCommonSequences)),
      _distanceToCell(slicedModeDistanceToPlaceCell),
      _swapLayersSystem(std::make_shared<SwapLayersSystem>(_slicedCommonSequences, slicedObjectPositions, slicedObjectRoot)),
      _availablePositionsSystem(std::move(availablePositionsSystem)),
      _sortingOrderCommonSystem(std::make_shared<SortingOrderCommonSystem>(_slicedCommonSequences, _availablePositionsSystem)) {}

CommonItemsSystem::~CommonItemsSystem() = default;

void CommonItemsSystem::Init() {
  _swapLayersSystem->Init();
  _sortingOrderCommonSystem->Init();
  _systems.clear();
  for (const auto& group : _slicedCommonSequences) {
    if (!group) continue;
    for (const auto& member : group->CommonItems) {
      ItemView* view = member.Get();
      if (!view) continue;
      if (Find(view)) {
        engine::Log::Error("The part " + view->Name() + " stands in two shared-cell groups; the first one counts");
        continue;
      }
      // The entry is added before the cells are looked up, so a part without a cell list still
      // answers true to Exist, though NearestCell finds nothing for it.
      _systems.emplace_back(member, Checkers{});
      Checkers& checkers = _systems.back().second;
      auto cells = _availablePositionsSystem ? _availablePositionsSystem->GetAvailablePositions(view) : nullptr;
      if (!cells) continue;
      for (engine::Vector3 cell : *cells) {
        // Each checker copies its cell, so later edits to the positions system's list do not reach
        // it. Keeping the list's order puts the home first, which the tie rule in NearestCell
        // relies on.
        checkers.push_back(std::make_shared<CheckDistanceSystem>(view->GetTransform(), cell, _distanceToCell));
      }
    }
  }
}

CommonItemsSystem::Checkers* CommonItemsSystem::Find(const ItemView* itemView) {
  for (auto& [view, checkers] : _systems) {
    // The extra test keeps a null argument from matching an entry whose raw pointer is null.
    if (view.Raw() == itemView && itemView) return &checkers;
  }
  return nullptr;
}

void CommonItemsSystem::OnMouseDown(ItemView* itemView) { _sortingOrderCommonSystem->SetMovingOrder(itemView); }

bool CommonItemsSystem::Exist(const ItemView* itemView) const {
  return std::any_of(_systems.begin(), _systems.end(),
                     [itemView](const auto& entry) { return entry.first.Raw() == itemView && itemView; });
}

std::shared_ptr<CheckDistanceSystem> CommonItemsSystem::NearestCell(const ItemView* itemView) {
  Checkers within;
  if (Checkers* checkers = Find(itemView)) {
    for (const auto& checker : *checkers) {
      if (checker->IsEnoughToCompletePart()) within.push_back(checker);
    }
  }
  if (within.empty()) return nullptr;
  // Strictly nearer replaces: of equal distances the first in list order wins, the part's own home.
  std::function<float(const std::shared_ptr<CheckDistanceSystem>&)> byDistance =
      [](const std::shared_ptr<CheckDistanceSystem>& c) { return c->GetDistanceToPosition(c->EndPosition()); };
  return Tools::ListExtensions::MinBy(within, byDistance);
}

// With parts A and B at homes a and b, dropping A near b returns b, leaves B with a alone and
// removes A from the map.
bool CommonItemsSystem::CanPlace(ItemView* itemView, engine::Vector3& position) {
  std::shared_ptr<CheckDistanceSystem> nearest = NearestCell(itemView);
  if (!nearest) {
    if (itemView) itemView->SetDefaultSortingOrder();
    position = engine::Vector3::Zero();
    return false;
  }
  // The member shares ownership of the chosen checker, which keeps it alive when the next steps
  // erase it from the lists.
  _currentCheckDistanceSystem = std::move(nearest);
  position = _currentCheckDistanceSystem->EndPosition();
  RemovePositionFromSystems(position);
  _swapLayersSystem->CheckLayersSwap(itemView, position);
  _sortingOrderCommonSystem->PlaceItem(itemView, position);
  // This comes last because it ends the part's membership: a second CanPlace for the same part
  // would find no checkers and fail.
  RemoveSystem(itemView);
  return true;
}

// Entries of all groups are swept, not just those of the placed part's group, and every matching
// checker in a list goes.
void CommonItemsSystem::RemovePositionFromSystems(engine::Vector3 endPosition) {
  // The map keeps its keys: a part whose every cell is taken stays grouped and can no longer be placed.
  for (auto& entry : _systems) {
    auto& checkers = entry.second;
    checkers.erase(std::remove_if(checkers.begin(), checkers.end(),
                                  [endPosition](const std::shared_ptr<CheckDistanceSystem>& c) {
                                    return c->EndPosition() == endPosition;
                                  }),
                   checkers.end());
  }
}

void CommonItemsSystem::RemoveSystem(ItemView* itemView) {
  auto at = std::find_if(_systems.begin(), _systems.end(),
                         [itemView](const auto& entry) { return entry.first.Raw() == itemView && itemView; });
  if (at != _systems.end()) _systems.erase(at);
  // The sorting helper is told even if the map had no entry for the part.
  _sortingOrderCommonSystem->RemoveItem(itemView);
}

}  // namespace GameModes::Sliced::Core
