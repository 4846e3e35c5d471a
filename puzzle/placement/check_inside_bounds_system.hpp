#pragma once
// Where an additional-points part may be dropped: inside one of its drop zones, or, when it lies
// outside them all, onto the nearest edge of a zone within reach (the zone shrunk by half the part's
// size, so the whole part lands inside). Held by the part's model.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math/bounds.hpp"
#include "engine/core/math/vector3.hpp"

namespace GameModes::Test {
class PlaceableZone;
}

namespace GameModes::Sliced::Core {

class ItemView;

class CheckInsideBoundsSystem {
 public:
  using ZoneList = std::vector<engine::Handle<Test::PlaceableZone>>;

  // `zones` may be null: a part without zones is never accepted.
  CheckInsideBoundsSystem(engine::Handle<ItemView> itemView, std::shared_ptr<const ZoneList> zones,
                          float configDistanceToPlace);

  // True when the part lies inside a zone (closestPosition: where it is) or within reach of a zone's
  // inset edge (closestPosition: the nearest such point, z 0).
  bool IsEnoughToCompletePart(std::optional<engine::Vector3>& closestPosition);

  static std::pair<engine::Vector3, float> GetMinPairByDistance(const std::vector<std::pair<engine::Vector3, float>>& pairs);
  // The point of the segment nearest to `point`, with z 0.
  static engine::Vector3 NearestPointOnFiniteLine(engine::Vector3 start, engine::Vector3 end, engine::Vector3 point);

  const std::shared_ptr<const ZoneList>& Zones() const { return _zones; }

 private:
  std::shared_ptr<const ZoneList> _zones;
  engine::Handle<ItemView> _itemView;
  float _configDistanceToPlace;
  engine::Bounds _transformBounds;
};

}  // namespace GameModes::Sliced::Core
