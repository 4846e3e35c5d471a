#pragma once
// The effect player of an effect made of other effect players (its descendants, listed in the
// template), driven together: each child plays, stops and fades with the composite, and the composite
// plays while any child does.

#include <vector>

#include "engine/core/handle.hpp"
#include "framework/effects/effect_player.hpp"

namespace Quelvar::Core::Effects {

class CompositePlayer : public EffectPlayer {
 public:
  using EffectList = std::vector<engine::Handle<EffectPlayer>>;

  bool IsPlaying() const override;
  bool IsLooping() const override;
  // Takes the effect players of the object and its descendants, the composite itself excluded.
  void OnValidate() override;
  // Once at once, then every frame: when no child plays any more, Stop.
  engine::Routine FadeCoroutine() override;
  // The base Play, then each child's Play with the same arguments: a given parent becomes each child's
  // parent too; without one each child stays where it hangs and takes the values as its own local ones.
  void Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation) override;
  // Ends the fade routine, stops each child, raises EndEffect, clears the playing flag.
  void Stop() override;
  // Ends the fade routine, fades each child, then the base Fade.
  void Fade() override;

  // Serialised: "m_effects" (references inside the template).
  void VisitFields(engine::FieldVisitor& v) override;

  EffectList m_effects;

 private:
  // The children that exist, in list order. A template that lists the composite itself would drive it
  // without end; that entry is passed over.
  std::vector<EffectPlayer*> Children() const;
};

}  // namespace Quelvar::Core::Effects
