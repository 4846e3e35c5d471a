#pragma once
// The sorting orders of the additional-points groups (parts dropped into zones, which stay movable):
// the same stacking rules as the shared-cell groups, and when a placed part is taken back and dropped
// outside every zone, the placed parts above it move down one place so the stack keeps no gap.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "puzzle/placement/sliced_common_sequence.hpp"
#include "puzzle/part/item_triple.hpp"

namespace GameModes::Sliced::Core {

class AdditionalSortingOrderSystem {
 public:
  using Groups = std::vector<std::shared_ptr<SlicedCommonSequence>>;

  AdditionalSortingOrderSystem(const std::vector<std::shared_ptr<AdditionalPointsSequence>>& slicedCommonSequences,
                               WeakItemControllers itemControllers);

  void Init();
  // As the shared-cell groups' moving order, except for the part just taken back.
  void SetMovingOrder(ItemView* itemView);
  // A drop inside a zone: the part's order is taken (not again for the part just taken back).
  void PlaceItem(ItemView* itemView);
  // A drop outside: closes the gap when the part was taken back, then the part's start order.
  void ReturnViewToZone(ItemView* itemView);
  void CacheResetItem(ItemView* itemView) { _cachedItem = engine::Handle<ItemView>(itemView); }
  bool Exist(const ItemView* itemView) const;
  // The placed members above the part move down one place; the free orders are rebuilt.
  void ResetFromComplete(ItemView* itemView);

  const ItemView* CachedItem() const { return _cachedItem.Raw(); }

 private:
  bool IsCached(const ItemView* itemView) const { return _cachedItem && _cachedItem.Raw() == itemView; }
  bool IsMemberCompleted(const ItemView* member) const;

  Groups _slicedCommonSequences;
  WeakItemControllers _itemControllers;
  engine::Handle<ItemView> _cachedItem;
};

}  // namespace GameModes::Sliced::Core
