#pragma once
// The placement test of the grouped parts of one collection: on release it finds the nearest free cell
// of the part's group within reach (its own home wins ties), takes it for every member, and lets the
// sorting systems adjust the orders. A grouped part is judged here until its first placement.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "puzzle/placement/sliced_common_sequence.hpp"

namespace GameModes::Sliced::Core {

class AvailablePositionsSystem;
class CheckDistanceSystem;
class SlicedObjectPositions;
class SlicedObjectRoot;
class SortingOrderCommonSystem;
class SwapLayersSystem;

class CommonItemsSystem {
 public:
  using Groups = std::vector<std::shared_ptr<SlicedCommonSequence>>;
  using Checkers = std::vector<std::shared_ptr<CheckDistanceSystem>>;
  // In insertion order, which decides the order of removals.
  using SystemsMap = std::vector<std::pair<engine::Handle<ItemView>, Checkers>>;

  CommonItemsSystem(Groups slicedCommonSequences, engine::Handle<SlicedObjectPositions> slicedObjectPositions,
                    float slicedModeDistanceToPlaceCell, engine::Handle<SlicedObjectRoot> slicedObjectRoot,
                    std::shared_ptr<AvailablePositionsSystem> availablePositionsSystem);
  virtual ~CommonItemsSystem();

  // The cell chosen by the last successful CanPlace.
  const std::shared_ptr<CheckDistanceSystem>& CurrentCheckDistanceSystem() const { return _currentCheckDistanceSystem; }
  void SetCurrentCheckDistanceSystem(std::shared_ptr<CheckDistanceSystem> system) {
    _currentCheckDistanceSystem = std::move(system);
  }

  // After the parts exist (their cells come from the positions system, initialised before).
  void Init();
  // Every touch-down of every part: the moving order of a grouped part.
  void OnMouseDown(ItemView* itemView);
  // The part belongs to a group of this instance and has not been placed through CanPlace yet.
  bool Exist(const ItemView* itemView) const;
  // The nearest free cell strictly within reach. On failure: the part's start order back, position
  // zero, false, nothing else changed. On success the cell is taken (see the source) and true.
  bool CanPlace(ItemView* itemView, engine::Vector3& position);
  // The cell CanPlace would choose now, without taking it; nullptr when none is within reach.
  std::shared_ptr<CheckDistanceSystem> NearestCell(const ItemView* itemView);
  // The cell leaves every part's list of checkers (vector tolerance).
  virtual void RemovePositionFromSystems(engine::Vector3 endPosition);
  // The part leaves the map; its order leaves its group's free orders.
  virtual void RemoveSystem(ItemView* itemView);

  const SystemsMap& Systems() const { return _systems; }
  const Groups& SlicedCommonSequences() const { return _slicedCommonSequences; }
  SwapLayersSystem& SwapLayers() const { return *_swapLayersSystem; }
  SortingOrderCommonSystem& SortingOrders() const { return *_sortingOrderCommonSystem; }

 private:
  Checkers* Find(const ItemView* itemView);

  std::shared_ptr<CheckDistanceSystem> _currentCheckDistanceSystem;
  Groups _slicedCommonSequences;
  float _distanceToCell;
  std::shared_ptr<SwapLayersSystem> _swapLayersSystem;
  std::shared_ptr<AvailablePositionsSystem> _availablePositionsSystem;
  std::shared_ptr<SortingOrderCommonSystem> _sortingOrderCommonSystem;
  SystemsMap _systems;
};

}  // namespace GameModes::Sliced::Core
