#pragma once
// The free shared cells of one collection of groups: per part, the cells it may still take (its own
// home first, then the homes of the other members of its group, in group order), and per part its
// home and its sorting order when the system started. The hints ask it where to point.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "puzzle/placement/sliced_common_sequence.hpp"
#include "puzzle/part/item_triple.hpp"

namespace GameModes::Sliced::Core {

class AvailablePositionsSystem {
 public:
  using Groups = std::vector<std::shared_ptr<SlicedCommonSequence>>;
  using CellList = std::vector<engine::Vector3>;

  // A value record whose cell list is shared: a copy of the record is the same list.
  struct ItemViewPositionsData {
    engine::Handle<ItemView> ItemView;
    std::shared_ptr<CellList> AvailablePositionsToPlace;
  };
  struct ItemViewDefaultData {
    engine::Handle<Core::ItemView> ItemView;
    engine::Vector3 DefaultCompletePosition;
    int DefaultSortingOrder = 0;
  };

  // Stores both; builds nothing until Init. `controllers` is the picture's own list, which the
  // picture keeps alive.
  AvailablePositionsSystem(WeakItemControllers controllers, Groups slicedCommonSequences);

  void Init();
  void AddPairData(const ItemTriple& pair);
  // The part's own entry goes; `position` leaves every other entry's list (first occurrence, exact).
  void RemovePosition(const ItemView* itemView, engine::Vector3 position);
  // A fresh entry for the part, built from its group as at start, after any it still has.
  void ReturnPosition(const ItemView* itemView);
  // The first cell of the part's first entry (zero for an emptied list); none, logged, without entry.
  std::optional<engine::Vector3> GetAvailablePosition(const ItemView* itemView) const;
  // The cell list of the part's first entry itself; null, logged, without entry.
  std::shared_ptr<CellList> GetAvailablePositions(const ItemView* itemView) const;
  // The start order of the part whose home is `endPosition` (vector tolerance); -1, logged, for none.
  int GetOrderByDefaultCompletePosition(engine::Vector3 endPosition) const;

  SharedItemControllers Controllers() const { return _controllers.lock(); }
  const Groups& SlicedCommonSequences() const { return _slicedCommonSequences; }
  const std::vector<ItemViewPositionsData>& ItemViewPositions() const { return _itemViewPositions; }
  const std::vector<ItemViewDefaultData>& DefaultItemViewData() const { return _defaultItemViewData; }

 private:
  const ItemViewPositionsData* FirstEntry(const ItemView* itemView) const;

  WeakItemControllers _controllers;
  Groups _slicedCommonSequences;
  std::vector<ItemViewPositionsData> _itemViewPositions;
  std::vector<ItemViewDefaultData> _defaultItemViewData;
};

}  // namespace GameModes::Sliced::Core
