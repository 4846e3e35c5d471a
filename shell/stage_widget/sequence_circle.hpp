#pragma once
// One circle of the stage progress widget: the front and back images that light up together.

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"

namespace GameModes::Sliced::Core::UI {

struct SequenceCircle {
  engine::Handle<engine::Image> FrontCircle;
  engine::Handle<engine::Image> BackCircle;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("FrontCircle", FrontCircle);
    v.Field("BackCircle", BackCircle);
  }
};

}  // namespace GameModes::Sliced::Core::UI
