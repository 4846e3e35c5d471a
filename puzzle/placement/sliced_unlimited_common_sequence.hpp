#pragma once
// A member list of the unlimited kind; no picture field uses this record (the unlimited groups are
// SlicedCommonSequence records).

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

struct SlicedUnlimitedCommonSequence {
  std::vector<engine::Handle<ItemView>> CommonItems;

  void VisitFields(engine::FieldVisitor& v) { v.Field("CommonItems", CommonItems); }
};

}  // namespace GameModes::Sliced::Core
