#pragma once
// A replace condition: once every part of ViewConditions is placed, the targets change their sprites.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/picture/sliced_parts_replace_data.hpp"

namespace GameModes::Sliced::Core {

struct SlicedReplaceConditions {
  std::vector<engine::Handle<ItemView>> ViewConditions;
  std::vector<SlicedPartsReplaceData> SpriteToReplace;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("ViewConditions", ViewConditions);
    v.Field("SpriteToReplace", SpriteToReplace);
  }
};

}  // namespace GameModes::Sliced::Core
