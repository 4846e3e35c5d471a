#pragma once
// The three roots of a picture: "GameRoot" holds the playable parts, "AnimationRoot" same-named copies
// of them for the end view, "EffectRoot" the effect objects. On the picture's root object.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace GameModes::Sliced::Core {

class SlicedObjectRoot : public engine::Component {
 public:
  static constexpr const char* NAME_GAME_ROOT = "GameRoot";
  static constexpr const char* NAME_ANIMATION_ROOT = "AnimationRoot";
  static constexpr const char* NAME_EFFECT_ROOT = "EffectRoot";

  engine::Transform* GameRoot() const { return _gameRoot.Get(); }
  engine::Transform* AnimationRoot() const { return _animationRoot.Get(); }
  engine::Transform* EffectRoot() const { return _effectRoot.Get(); }

  // Finds the three direct children by name (for a root component the picture had to add itself).
  void Init();

  // Serialised: "_gameRoot", "_animationRoot", "_effectRoot".
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::Transform> _gameRoot;
  engine::Handle<engine::Transform> _animationRoot;
  engine::Handle<engine::Transform> _effectRoot;
};

}  // namespace GameModes::Sliced::Core
