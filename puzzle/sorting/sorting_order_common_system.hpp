#pragma once
// The sorting orders of the shared-cell groups: while a member is dragged it takes the lowest (or the
// highest) order not yet taken, so members stack in the order they are placed; with the set-position
// rule a placed member takes the start order of the member whose home it took. One per item system.

#include <memory>
#include <vector>

#include "engine/core/math/vector3.hpp"
#include "puzzle/placement/sliced_common_sequence.hpp"

namespace GameModes::Sliced::Core {

class AvailablePositionsSystem;

class SortingOrderCommonSystem {
 public:
  using Groups = std::vector<std::shared_ptr<SlicedCommonSequence>>;

  SortingOrderCommonSystem(Groups slicedCommonSequences, std::shared_ptr<AvailablePositionsSystem> availablePositionsSystem);

  // Each group's available orders = its members' current orders; the cached list a copy of them.
  void Init();
  // Touch-down of any part: a member of a highest (lowest) rule group takes the smallest (largest)
  // free order of its group. Nothing when no order is free.
  void SetMovingOrder(ItemView* itemView);
  // With the set-position rule: the order the owner of that home cell had at start (-1 for none).
  void PlaceItem(ItemView* itemView, engine::Vector3 endPosition);
  // The member's current order is taken: it leaves the group's free orders (first occurrence).
  void RemoveItem(ItemView* itemView);
  void ReturnItem(ItemView* itemView);
  void Reset(ItemView* itemView);

  // The first group listing the part, or null.
  static std::shared_ptr<SlicedCommonSequence> GroupOf(const Groups& groups, const ItemView* itemView);
  // The free order a dragged member of `group` takes; false when its rule gives none.
  static bool MovingOrderOf(const SlicedCommonSequence& group, int& order);

  const Groups& SlicedCommonSequences() const { return _slicedCommonSequences; }

 private:
  Groups _slicedCommonSequences;
  std::shared_ptr<AvailablePositionsSystem> _availablePositionsSystem;
};

}  // namespace GameModes::Sliced::Core
