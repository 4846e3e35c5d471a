#pragma once
// Where one part waits and where it belongs, with its scales and its further cells.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

struct PartsPositionData {
  engine::Handle<Core::ItemView> ItemView;
  // The place, local to the part's parent.
  engine::Vector3 CompletePosition;
  float CompleteScale = 1.0f;
  // The place in the zone, in world space.
  engine::Vector3 ZonePosition;
  float ZoneScale = 0.8f;
  float MovingScale = 1.0f;
  std::vector<engine::Vector3> AdditionalPositions;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("ItemView", ItemView);
    v.Field("CompletePosition", CompletePosition);
    v.Field("CompleteScale", CompleteScale);
    v.Field("ZonePosition", ZonePosition);
    v.Field("ZoneScale", ZoneScale);
    v.Field("MovingScale", MovingScale);
    v.Field("AdditionalPositions", AdditionalPositions);
  }
};

}  // namespace GameModes::Sliced::Core
