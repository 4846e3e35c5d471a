#pragma once
// An effect object of the picture, and (PartedSlicedEffectConditions) the part whose completion
// switches it on.

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

class SlicedEffectConditions {
 public:
  virtual ~SlicedEffectConditions() = default;
  engine::Handle<engine::GameObject> Effect;
  virtual void VisitFields(engine::FieldVisitor& v) { v.Field("Effect", Effect); }
};

class PartedSlicedEffectConditions : public SlicedEffectConditions {
 public:
  engine::Handle<Core::ItemView> ItemView;
  void VisitFields(engine::FieldVisitor& v) override {
    SlicedEffectConditions::VisitFields(v);
    v.Field("ItemView", ItemView);
  }
};

}  // namespace GameModes::Sliced::Core
