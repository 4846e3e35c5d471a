#pragma once
// One stage of a staged picture: its parts and its mask variants.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/picture/mask_collection.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

struct SlicedSequenceConditions {
  std::vector<engine::Handle<ItemView>> Sequence;
  Core::MaskCollection MaskCollection;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("Sequence", Sequence);
    v.Field("MaskCollection", MaskCollection);
  }
};

}  // namespace GameModes::Sliced::Core
