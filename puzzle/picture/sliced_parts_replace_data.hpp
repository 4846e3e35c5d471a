#pragma once
// One sprite swap of a replace condition (a value record): the part, its new sprite, its sprite at
// start.

#include <memory>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

struct SlicedPartsReplaceData {
  engine::Handle<ItemView> View;
  std::shared_ptr<engine::Sprite> Sprite;
  std::shared_ptr<engine::Sprite> BaseSprite;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("View", View);
    v.Field("Sprite", Sprite);
    v.Field("BaseSprite", BaseSprite);
  }
};

}  // namespace GameModes::Sliced::Core
