#pragma once
// The state of one part of a picture: its completion (a notified value), where it waits and where it
// belongs, its scales, and the per-part systems the picture made for it. Owned by the picture's part
// list; controllers, systems and panels share it.

#include <memory>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "framework/util/notified_property.hpp"

namespace GameModes::Touch {
class InputMouseOnColliderSystem;
}

namespace GameModes::Sliced::Core {

class MovementSystem;
class CheckDistanceSystem;
class CheckInsideBoundsSystem;
class ObjectScaleSystem;
class SortingLayerSystem;

class ItemModel {
 public:
  ItemModel(engine::Vector3 startPosition, engine::Vector3 endPosition, std::shared_ptr<MovementSystem> movementSystem,
            std::shared_ptr<CheckDistanceSystem> checkDistanceSystem,
            engine::Handle<Touch::InputMouseOnColliderSystem> inputMouseOnColliderSystem, float movingScale,
            float zoneScale, float completeScale, std::shared_ptr<ObjectScaleSystem> scaleSystem,
            std::shared_ptr<SortingLayerSystem> sortingLayerSystem,
            std::shared_ptr<CheckInsideBoundsSystem> checkInsideBoundsSystem);

  // True while the part counts as placed; every assignment notifies, equal or not.
  Quelvar::Core::NotifiedProperty<bool> IsCompleted;
  // The place, local to the part's parent.
  engine::Vector3 EndPosition;
  // The place in the zone (the tray), in world space.
  engine::Vector3 StartPosition;
  float MovingScale;
  float ZoneScale;
  float CompleteScale;
  std::shared_ptr<Core::MovementSystem> MovementSystem;
  std::shared_ptr<Core::CheckDistanceSystem> CheckDistanceSystem;
  std::shared_ptr<Core::CheckInsideBoundsSystem> CheckInsideBoundsSystem;
  engine::Handle<Touch::InputMouseOnColliderSystem> InputMouseOnColliderSystem;
  std::shared_ptr<ObjectScaleSystem> ScaleSystem;
  std::shared_ptr<Core::SortingLayerSystem> SortingLayerSystem;
};

}  // namespace GameModes::Sliced::Core
