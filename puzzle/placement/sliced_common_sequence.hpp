#pragma once
// A group of interchangeable parts that may take each other's cells, with the group's sorting rules
// and its run-time lists of sorting orders. Shared by reference: the shared-cell, sorting and swap
// systems all see the same group object, and the swap system edits its member list in place.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

class SlicedCommonSequence {
 public:
  virtual ~SlicedCommonSequence() = default;

  std::vector<engine::Handle<ItemView>> CommonItems;
  bool SwapLayers = false;
  bool HighestLayerMechanism = false;
  bool LowestLayerMechanism = false;
  bool SetPositionLayerMechanism = false;
  // Filled at run time: the orders not yet taken by a placed member, and every member's order at start.
  std::vector<int> availableSortingOrders;
  std::vector<int> cachedSortingOrders;

  // availableSortingOrders = the members' current main-renderer orders, in member order;
  // cachedSortingOrders = a separate copy.
  void Init() {
    availableSortingOrders.clear();
    for (const auto& member : CommonItems) {
      if (const ItemView* view = member.Get()) availableSortingOrders.push_back(view->SortingOrder());
    }
    cachedSortingOrders = availableSortingOrders;
  }
  bool Contains(const ItemView* view) const {
    for (const auto& member : CommonItems) {
      if (member.Raw() == view) return true;
    }
    return false;
  }

  virtual void VisitFields(engine::FieldVisitor& v) {
    v.Field("CommonItems", CommonItems);
    v.Field("SwapLayers", SwapLayers);
    v.Field("HighestLayerMechanism", HighestLayerMechanism);
    v.Field("LowestLayerMechanism", LowestLayerMechanism);
    v.Field("SetPositionLayerMechanism", SetPositionLayerMechanism);
    v.Field("availableSortingOrders", availableSortingOrders);
    v.Field("cachedSortingOrders", cachedSortingOrders);
  }
};

// The sorting group of additional-points parts (the parts dropped into zones).
class AdditionalPointsSequence : public SlicedCommonSequence {};

}  // namespace GameModes::Sliced::Core
