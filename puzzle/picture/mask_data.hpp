#pragma once
// One mask variant of a picture or a stage: the variant number the remote configuration chooses by,
// and its renderer (whose object carries an ItemView).

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace GameModes::Sliced::Core {

struct MaskData {
  int MaskIndex = 0;
  engine::Handle<engine::SpriteRenderer> MaskRenderer;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("MaskIndex", MaskIndex);
    v.Field("MaskRenderer", MaskRenderer);
  }
};

}  // namespace GameModes::Sliced::Core
