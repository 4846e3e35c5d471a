#pragma once
// The sprites of a selectable's sprite-swap transition, one per state besides Normal (whose sprite is
// the image's own). A missing one shows the image's own sprite in that state. A value record.

#include <memory>

#include "engine/core/field_visitor.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> selectedSprite;
  std::shared_ptr<Sprite> disabledSprite;

  void VisitFields(FieldVisitor& v) {
    v.Field("highlightedSprite", highlightedSprite);
    v.Field("pressedSprite", pressedSprite);
    v.Field("selectedSprite", selectedSprite);
    v.Field("disabledSprite", disabledSprite);
  }
};

}  // namespace engine
