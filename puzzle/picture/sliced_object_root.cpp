/*
 * Fills the three root handles, from the serialised fields or, through Init, from the names of the
 * children.
 */
#include "puzzle/picture/sliced_object_root.hpp"

#include "engine/core/field_visitor.hpp"

namespace GameModes::Sliced::Core {

void SlicedObjectRoot::Init() {
  // Overwrites what the fields held, so roots set in the level's data are replaced.
  _gameRoot = engine::Handle<engine::Transform>(GetTransform().Find(NAME_GAME_ROOT));
  _animationRoot = engine::Handle<engine::Transform>(GetTransform().Find(NAME_ANIMATION_ROOT));
  _effectRoot = engine::Handle<engine::Transform>(GetTransform().Find(NAME_EFFECT_ROOT));
}

void SlicedObjectRoot::VisitFields(engine::FieldVisitor& v) {
  v.Field("_gameRoot", _gameRoot);
  v.Field("_animationRoot", _animationRoot);
  v.Field("_effectRoot", _effectRoot);
}

}  // namespace GameModes::Sliced::Core
