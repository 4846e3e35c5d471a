#pragma once
// The holder through which the picture and the controllers reach the sorting orders of the
// additional-points groups.

#include <memory>
#include <vector>

#include "puzzle/sorting/additional_sorting_order_system.hpp"

namespace GameModes::Sliced::Core {

class AdditionalPointsSortingOrderSystem {
 public:
  AdditionalPointsSortingOrderSystem(const std::vector<std::shared_ptr<AdditionalPointsSequence>>& groups,
                                     WeakItemControllers itemControllers)
      : _sortingOrderCommonSystem(std::make_shared<AdditionalSortingOrderSystem>(groups, std::move(itemControllers))) {}

  void Init() { _sortingOrderCommonSystem->Init(); }
  void OnMouseDown(ItemView* itemView) { _sortingOrderCommonSystem->SetMovingOrder(itemView); }
  void PlaceItem(ItemView* itemView) { _sortingOrderCommonSystem->PlaceItem(itemView); }
  void ReturnViewToZone(ItemView* itemView) { _sortingOrderCommonSystem->ReturnViewToZone(itemView); }
  bool Exist(const ItemView* itemView) const { return _sortingOrderCommonSystem->Exist(itemView); }
  // Only remembers the part taken back; the gap closes if it is then dropped outside.
  void ResetFromComplete(ItemView* itemView) { _sortingOrderCommonSystem->CacheResetItem(itemView); }

  AdditionalSortingOrderSystem& Inner() const { return *_sortingOrderCommonSystem; }

 private:
  std::shared_ptr<AdditionalSortingOrderSystem> _sortingOrderCommonSystem;
};

}  // namespace GameModes::Sliced::Core
