#pragma once
// One playable part of a picture: its view, and the effect played when it is first completed.

#include <string>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

struct SlicedPartData {
  engine::Handle<ItemView> View;
  std::string VFXName;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("View", View);
    v.Field("VFXName", VFXName);
  }
};

}  // namespace GameModes::Sliced::Core
