/*
 * Passes play, stop and fade calls on to a list of child players and reports playing or looping as
 * soon as one child does. Each call builds its list anew through Children, so children destroyed
 * in between drop out. Stop and Fade end the composite's own fade routine before they turn to the
 * children.
 */
#include "framework/effects/composite_player.hpp"

#include <algorithm>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"

namespace Quelvar::Core::Effects {

void CompositePlayer::VisitFields(engine::FieldVisitor& v) { v.Field("m_effects", m_effects); }

std::vector<EffectPlayer*> CompositePlayer::Children() const {
  std::vector<EffectPlayer*> children;
  children.reserve(m_effects.size());
  // The callers loop over this copy, so a child's call that changes m_effects does not disturb
  // them.
  for (const auto& handle : m_effects) {
    EffectPlayer* child = handle.Get();
    if (child && child != this) children.push_back(child);
  }
  return children;
}

bool CompositePlayer::IsPlaying() const {
  auto children = Children();
  // Without children this is false.
  return std::any_of(children.begin(), children.end(), [](EffectPlayer* c) { return c->IsPlaying(); });
}

bool CompositePlayer::IsLooping() const {
  auto children = Children();
  return std::any_of(children.begin(), children.end(), [](EffectPlayer* c) { return c->IsLooping(); });
}

void CompositePlayer::OnValidate() {
  m_effects.clear();
  for (EffectPlayer* player : GetGameObject().GetComponentsInChildren<EffectPlayer>(true)) {
    if (player != this) m_effects.emplace_back(player);
  }
}

engine::Routine CompositePlayer::FadeCoroutine() { return StopWhenNothingPlays(); }

void CompositePlayer::Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation) {
  EffectPlayer::Play(parent, position, rotation);
  for (EffectPlayer* child : Children()) child->Play(parent, position, rotation);
}

void CompositePlayer::Stop() {
  TryToStopCoroutine();
  for (EffectPlayer* child : Children()) child->Stop();
  // Listeners run after the children were told to stop, but before the composite's own playing
  // flag is cleared.
  EndEffect.Invoke(this);
  SetIsPlaying(false);
}

void CompositePlayer::Fade() {
  TryToStopCoroutine();
  for (EffectPlayer* child : Children()) child->Fade();
  EffectPlayer::Fade();
}

}  // namespace Quelvar::Core::Effects
