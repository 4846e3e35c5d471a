#include "framework/effects/effect_player.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace Quelvar::Core::Effects {

engine::Routine EffectPlayer::FadeCoroutine() { co_await engine::WaitForNextFrame(); }

engine::Routine EffectPlayer::StopWhenNothingPlays() {
  for (;;) {
    if (!IsPlaying()) {
      Stop();
      co_return;
    }
    co_await engine::WaitForNextFrame();
  }
}

void EffectPlayer::Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation) {
  SetIsPlaying(true);
  engine::Transform& t = GetTransform();
  // The local values stay as they are: the caller's position and rotation are local to the parent.
  if (parent && parent != t.Parent()) t.SetParent(parent, false);
  if (!(t.LocalPosition() == position)) t.SetLocalPosition(position);
  if (!(t.LocalRotation() == rotation)) t.SetLocalRotation(rotation);
  GetGameObject().SetActive(true);
}

void EffectPlayer::Stop() {
  EndEffect.Invoke(this);
  SetIsPlaying(false);
}

void EffectPlayer::Fade() {
  // An inactive object runs no routine (nor does a disabled player): the fade ends before it began.
  if (!IsActiveAndEnabled()) {
    Stop();
    return;
  }
  m_fadeCoroutine = StartRoutine(FadeCoroutine());
}

void EffectPlayer::TryToStopCoroutine() {
  if (!m_fadeCoroutine.IsRunning()) return;
  StopRoutine(m_fadeCoroutine);
  m_fadeCoroutine = {};
}

void EffectPlayer::OnDestroy() {
  DestroyEffect.Invoke(this);
  Stop();
}

}  // namespace Quelvar::Core::Effects
