/*
 * Drives one audio source as an effect. Both fades only store a target volume and a stop flag and
 * then hand over to the base Fade; FadeCoroutine reads the two on each frame. That is why Stop and
 * each new fade first end the routine under way, which would otherwise pick up the new values
 * halfway.
 */
#include "framework/effects/audio_player.hpp"

#include <algorithm>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace Quelvar::Core::Effects {

void AudioPlayer::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_audioSource", m_audioSource);
  v.Field("m_fadeTime", m_fadeTime);
  v.Field("m_fadeRealTime", m_fadeRealTime);
}

bool AudioPlayer::IsPlaying() const {
  engine::AudioSource* source = m_audioSource.Get();
  return source && source->IsPlaying();
}

bool AudioPlayer::IsLooping() const {
  engine::AudioSource* source = m_audioSource.Get();
  return source && source->Loop();
}

void AudioPlayer::OnValidate() {
  if (!m_audioSource) m_audioSource = engine::Handle<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

float AudioPlayer::GetTime() const {
  return m_fadeRealTime ? engine::Time::UnscaledTimeSinceStart() : engine::Time::TimeSinceStart();
}

// From the volume the source has when the fade begins to m_endVolume, linearly over m_fadeTime. The
// last 0.01 s are not interpolated: the frame that reaches them sets the end volume exactly (and stops,
// with m_withStop).
engine::Routine AudioPlayer::FadeCoroutine() {
  engine::AudioSource* source = m_audioSource.Get();
  const float startVolume = source ? source->Volume() : 0.0f;
  const float startTime = GetTime();
  float elapsed = 0.0f;
  for (;;) {
    // Fetched again after each wait, since the source may be gone by then; the fade still runs out
    // its time and honours m_withStop.
    source = m_audioSource.Get();
    if (elapsed >= m_fadeTime - 0.01f) {
      if (source) source->SetVolume(m_endVolume);
      if (m_withStop) Stop();
      co_return;
    }
    // Past the test above m_fadeTime is greater than 0.01, so this never divides by zero. Fading
    // from 0.8 to 0 over 1.5 s, t is 0.5 at 0.75 s and the volume 0.4.
    float t = std::clamp(elapsed / m_fadeTime, 0.0f, 1.0f);
    if (source) source->SetVolume(startVolume + (m_endVolume - startVolume) * t);
    co_await engine::WaitForNextFrame();
    elapsed = GetTime() - startTime;
  }
}

void AudioPlayer::Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation) {
  EffectPlayer::Play(parent, position, rotation);
  engine::AudioSource* source = m_audioSource.Get();
  // The base Play has already run here and is not undone when the source is missing.
  if (!source) {
    engine::Log::Error("AudioPlayer on " + Name() + " has no audio source to play");
    return;
  }
  source->SetVolume(m_startVolume);
  source->Play();
}

void AudioPlayer::Stop() {
  TryToStopCoroutine();
  if (engine::AudioSource* source = m_audioSource.Get()) source->Stop();
  // Raised after the source has stopped but before the playing flag is cleared, and also when
  // there is no source.
  EndEffect.Invoke(this);
  SetIsPlaying(false);
}

void AudioPlayer::Fade() {
  TryToStopCoroutine();
  m_endVolume = 0.0f;
  m_withStop = true;
  EffectPlayer::Fade();
}

void AudioPlayer::Fade(float toVolume, bool withStop) {
  TryToStopCoroutine();
  m_withStop = withStop;
  m_endVolume = toVolume;
  EffectPlayer::Fade();
}

}  // namespace Quelvar::Core::Effects
