#pragma once
// Whether a part lies close enough to one cell: the 2D distance (x and y of local positions; z never
// counts) strictly below the reach. A part's model holds one for its own place; the shared-cell
// system holds one per cell a grouped part may take.

#include <optional>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/transform.hpp"

namespace GameModes::Sliced::Core {

class CheckDistanceSystem {
 public:
  CheckDistanceSystem(engine::Transform& transform, engine::Vector3 endPosition, float distanceToPlace);

  // The cell, local to the part's parent.
  engine::Vector3 EndPosition() const { return _endPosition; }

  bool IsEnoughToCompletePart() const;
  // The same test; on success `position` is the cell to go to.
  bool IsEnoughToCompletePart(std::optional<engine::Vector3>& position) const;
  float GetDistanceToCompletePart() const { return GetDistanceToPosition(_endPosition); }
  float GetDistanceToPosition(engine::Vector3 position) const;

 private:
  engine::Vector3 _endPosition;
  engine::Handle<engine::Transform> _transform;
  float _distanceToPlace;
};

}  // namespace GameModes::Sliced::Core
