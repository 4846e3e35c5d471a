/*
 * Stores a part's positions, scales and systems as they are given, without checking them, and
 * leaves IsCompleted at its default.
 */
#include "puzzle/part/item_model.hpp"

#include <utility>

namespace GameModes::Sliced::Core {

// The two positions share a type but not a space, so swapping them compiles and puts the part in
// the wrong spot: the start is in world space, the end is local to the parent. Systems may be
// null; the controllers skip the steps that need them.
ItemModel::ItemModel(engine::Vector3 startPosition, engine::Vector3 endPosition,
                     std::shared_ptr<Core::MovementSystem> movementSystem,
                     std::shared_ptr<Core::CheckDistanceSystem> checkDistanceSystem,
                     engine::Handle<Touch::InputMouseOnColliderSystem> inputMouseOnColliderSystem, float movingScale,
                     float zoneScale, float completeScale, std::shared_ptr<ObjectScaleSystem> scaleSystem,
                     std::shared_ptr<Core::SortingLayerSystem> sortingLayerSystem,
                     std::shared_ptr<Core::CheckInsideBoundsSystem> checkInsideBoundsSystem)
    : EndPosition(endPosition),
      StartPosition(startPosition),
      MovingScale(movingScale),
      ZoneScale(zoneScale),
      CompleteScale(completeScale),
      MovementSystem(std::move(movementSystem)),
      CheckDistanceSystem(std::move(checkDistanceSystem)),
      CheckInsideBoundsSystem(std::move(checkInsideBoundsSystem)),
      InputMouseOnColliderSystem(std::move(inputMouseOnColliderSystem)),
      ScaleSystem(std::move(scaleSystem)),
      SortingLayerSystem(std::move(sortingLayerSystem)) {}

}  // namespace GameModes::Sliced::Core
