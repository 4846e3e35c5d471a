#pragma once
// Layer swaps of the shared-cell groups that ask for them: when a member lands on another member's
// home cell, the two exchange their sorting orders and their end-view sprites (through the command
// queue), and both leave the group, so a part that has swapped never starts a swap again.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "puzzle/placement/sliced_common_sequence.hpp"

namespace GameModes::Sliced::Core {

class SlicedObjectPositions;
class SlicedObjectRoot;

class SwapLayersSystem {
 public:
  using Groups = std::vector<std::shared_ptr<SlicedCommonSequence>>;
  using MemberList = std::vector<engine::Handle<ItemView>>;

  SwapLayersSystem(Groups slicedCommonSequences, engine::Handle<SlicedObjectPositions> slicedObjectPositions,
                   engine::Handle<SlicedObjectRoot> slicedObjectRoot);

  // Collects the member list of every group that swaps: the group's own list, not a copy.
  void Init();
  void CheckLayersSwap(ItemView* itemView, engine::Vector3 position);
  // The swap flag of the part's first group; false without one.
  bool NeedSwapLayers(const ItemView* itemView) const;
  void SwitchSortingOrders(ItemView* view, engine::Vector3 endPosition);

  const std::vector<std::shared_ptr<MemberList>>& AvailableItemsToSwapLayers() const { return _availableItemsToSwapLayers; }

 private:
  Groups _slicedCommonSequences;
  std::vector<std::shared_ptr<MemberList>> _availableItemsToSwapLayers;
  engine::Handle<SlicedObjectPositions> _slicedObjectPositions;
  engine::Handle<SlicedObjectRoot> _slicedObjectRoot;
};

}  // namespace GameModes::Sliced::Core
