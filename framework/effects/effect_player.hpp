#pragma once
// The component on the root of an effect's object template that makes the effect playable in one
// way: Play places and starts it, Stop ends it at once, Fade lets it run out. Its owner (an effect
// pool, a level's effect spawner) hears of the end through EndEffect and of the object's destruction
// through DestroyEffect. The base plays nothing itself; ParticlePlayer, CompositePlayer and
// AudioPlayer drive particle systems, other players and a sound. The base has no serialised fields
// (its events and its fade are run-time state). Owned by its object.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math/quaternion.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Transform;
}

namespace Quelvar::Core::Effects {

class EffectPlayer : public engine::Component {
 public:
  // Raised by every Stop, with the player itself; Stop may come in any state, so owners may hear it
  // more than once for one play.
  engine::Event<EffectPlayer*> EndEffect;
  // Raised when the player's object is destroyed, just before the Stop that follows (EndEffect second).
  engine::Event<EffectPlayer*> DestroyEffect;

  // The base flag: set by Play, cleared by Stop. The players that drive something report what it does.
  virtual bool IsPlaying() const { return m_isPlaying; }
  virtual void SetIsPlaying(bool playing) { m_isPlaying = playing; }
  virtual bool IsLooping() const { return false; }

  // The hook an editor runs after a template's fields changed: players fill what the template left
  // empty from their own object. The engine has no editor, so tools and tests call it.
  virtual void OnValidate() {}

  // The routine a Fade runs: the base one waits one frame and ends without stopping the player.
  virtual engine::Routine FadeCoroutine();

  // Marks the player playing; under `parent` (when given and not already the parent, without keeping
  // the world position); at the local `position` and `rotation`; then switches the object on.
  virtual void Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation);
  // Raises EndEffect, then clears the playing flag. The base does not stop a running fade routine.
  virtual void Stop();
  // On an object that is not active in the hierarchy (or a disabled player): Stop at once. Otherwise
  // starts FadeCoroutine and keeps its handle.
  virtual void Fade();

  // Stops the fade routine if one runs.
  void TryToStopCoroutine();

 protected:
  void OnDestroy() override;
  // The fade routine of players made of other playing things: checks at once, then once per frame,
  // and stops the player when nothing of it plays any more.
  engine::Routine StopWhenNothingPlays();

  engine::RoutineHandle m_fadeCoroutine;

 private:
  bool m_isPlaying = false;
};

}  // namespace Quelvar::Core::Effects
