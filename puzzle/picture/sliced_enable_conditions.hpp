#pragma once
// An enable condition: the views of ViewsToEnable stay hidden until every part of ViewConditions is
// placed.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

struct SlicedEnableConditions {
  std::vector<engine::Handle<ItemView>> ViewConditions;
  std::vector<engine::Handle<ItemView>> ViewsToEnable;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("ViewConditions", ViewConditions);
    v.Field("ViewsToEnable", ViewsToEnable);
  }
};

}  // namespace GameModes::Sliced::Core
