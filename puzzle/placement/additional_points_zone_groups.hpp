#pragma once
// The drop zones of a set of additional-points parts.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/placement/placeable_zone.hpp"

namespace GameModes::Sliced::Core {

struct AdditionalPointsZoneGroups {
  std::vector<engine::Handle<ItemView>> CommonItems;
  std::vector<engine::Handle<Test::PlaceableZone>> ColliderZones;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("CommonItems", CommonItems);
    v.Field("ColliderZones", ColliderZones);
  }
};

}  // namespace GameModes::Sliced::Core
