/*
 * Keeps for each part the cells it may still take, plus a second table of homes and sorting orders
 * that only grows between two Init calls. Init fills both through AddPairData; RemovePosition then
 * shrinks the cell lists as cells are taken, and ReturnPosition runs AddPairData again for one
 * part. Both position getters go through FirstEntry, so a part's oldest entry is the one that
 * answers. Parts are matched by raw pointer, not by name.
 */
#include "puzzle/placement/available_positions_system.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

namespace {
std::string NameOf(const ItemView* view) { return view ? view->Name() : std::string("null"); }
}  // namespace

AvailablePositionsSystem::AvailablePositionsSystem(WeakItemControllers controllers, Groups slicedCommonSequences)
    : _controllers(std::move(controllers)), _slicedCommonSequences(std::move(slicedCommonSequences)) {}

void AvailablePositionsSystem::Init() {
  _itemViewPositions.clear();
  _defaultItemViewData.clear();
  // This local shared pointer keeps the list alive while its triples are passed on by reference.
  SharedItemControllers controllers = _controllers.lock();
  if (!controllers) return;
  for (const ItemTriple& pair : *controllers) AddPairData(pair);
}

void AvailablePositionsSystem::AddPairData(const ItemTriple& pair) {
  const ItemView* view = pair.View.Raw();
  SharedItemControllers controllers = _controllers.lock();
  auto cells = std::make_shared<CellList>();
  // The home goes in first, which is why GetAvailablePosition prefers it. With members A, B, C at
  // homes a, b, c, the list built for B is b, a, c. pair.Model must be set.
  cells->push_back(pair.Model->EndPosition);
  for (const auto& group : _slicedCommonSequences) {
    if (!group || !group->Contains(view)) continue;
    for (const auto& member : group->CommonItems) {
      if (member.Raw() == view) continue;
      // A member that has no triple in the picture's list adds no cell.
      if (const ItemTriple* other = controllers ? FindTriple(*controllers, member.Raw()) : nullptr) cells->push_back(other->Model->EndPosition);
    }
    // The first group containing the part decides; later groups add nothing to its list.
    break;
  }
  _itemViewPositions.push_back(ItemViewPositionsData{pair.View, std::move(cells)});
  // ReturnPosition comes through here again. An existing record is left alone, so it keeps the
  // sorting order read the first time, even if the view's order has changed since.
  bool known = std::any_of(_defaultItemViewData.begin(), _defaultItemViewData.end(),
                           [view](const ItemViewDefaultData& d) { return d.ItemView.Raw() == view; });
  if (!known) {
    const ItemView* live = pair.View.Get();
    _defaultItemViewData.push_back(ItemViewDefaultData{pair.View, pair.Model->EndPosition, live ? live->SortingOrder() : 0});
  }
}

const AvailablePositionsSystem::ItemViewPositionsData* AvailablePositionsSystem::FirstEntry(const ItemView* itemView) const {
  for (const ItemViewPositionsData& entry : _itemViewPositions) {
    if (entry.ItemView.Raw() == itemView) return &entry;
  }
  return nullptr;
}

// Continuing the example, A placed on b drops A's entry, turns B's list from b, a, c into a, c and
// C's from c, a, b into c, a.
void AvailablePositionsSystem::RemovePosition(const ItemView* itemView, engine::Vector3 position) {
  auto own = std::find_if(_itemViewPositions.begin(), _itemViewPositions.end(),
                          [itemView](const ItemViewPositionsData& e) { return e.ItemView.Raw() == itemView; });
  if (own != _itemViewPositions.end()) _itemViewPositions.erase(own);
  for (ItemViewPositionsData& entry : _itemViewPositions) {
    // The shared list is edited in place, so a list already obtained from GetAvailablePositions
    // shrinks as well.
    CellList& cells = *entry.AvailablePositionsToPlace;
    // Exact, component by component: cells are copies of the same end positions.
    auto at = std::find_if(cells.begin(), cells.end(), [position](engine::Vector3 c) {
      return c.x == position.x && c.y == position.y && c.z == position.z;
    });
    // One copy leaves per list: if two members have the same home, the second copy stays.
    if (at != cells.end()) cells.erase(at);
  }
}

void AvailablePositionsSystem::ReturnPosition(const ItemView* itemView) {
  SharedItemControllers controllers = _controllers.lock();
  if (!controllers) return;
  if (const ItemTriple* pair = FindTriple(*controllers, itemView)) AddPairData(*pair);
}

std::optional<engine::Vector3> AvailablePositionsSystem::GetAvailablePosition(const ItemView* itemView) const {
  const ItemViewPositionsData* entry = FirstEntry(itemView);
  if (!entry) {
    engine::Log::Error("No exist availablePosition for " + NameOf(itemView));
    return std::nullopt;
  }
  if (entry->AvailablePositionsToPlace->empty()) return engine::Vector3::Zero();
  return entry->AvailablePositionsToPlace->front();
}

std::shared_ptr<AvailablePositionsSystem::CellList> AvailablePositionsSystem::GetAvailablePositions(
    const ItemView* itemView) const {
  const ItemViewPositionsData* entry = FirstEntry(itemView);
  if (!entry) {
    engine::Log::Error("No exist availablePosition for " + NameOf(itemView));
    return nullptr;
  }
  return entry->AvailablePositionsToPlace;
}

// RemovePosition leaves these records in place, so the home of a part already placed still gives
// its order. If two homes compare equal, the earlier record answers.
int AvailablePositionsSystem::GetOrderByDefaultCompletePosition(engine::Vector3 endPosition) const {
  for (const ItemViewDefaultData& data : _defaultItemViewData) {
    if (data.DefaultCompletePosition == endPosition) return data.DefaultSortingOrder;
  }
  engine::Log::Error(fmt::format("No exist availablePosition for {0}",
                                 fmt::format("({:.2f}, {:.2f}, {:.2f})", endPosition.x, endPosition.y, endPosition.z)));
  return -1;
}

}  // namespace GameModes::Sliced::Core
