#pragma once
// The effect player of a sound on one audio source: Play starts it at the start volume, Fade moves the
// volume to a target over m_fadeTime seconds (on the game clock, or the real-time clock when
// m_fadeRealTime is set) and may stop it at the end.

#include "engine/audio/audio_source.hpp"
#include "engine/core/handle.hpp"
#include "framework/effects/effect_player.hpp"

namespace Quelvar::Core::Effects {

class AudioPlayer : public EffectPlayer {
 public:
  // The source's own playing state (a clip is decoded whole when it loads, so no clip is ever still
  // loading when it is asked to play).
  bool IsPlaying() const override;
  // The source's loop flag.
  bool IsLooping() const override;
  // Without a source, takes the one on its own object.
  void OnValidate() override;
  // The volume fade (see the .cpp).
  engine::Routine FadeCoroutine() override;
  // The base Play, then the start volume (1) on the source and the source started.
  void Play(engine::Transform* parent, engine::Vector3 position, engine::Quaternion rotation) override;
  // Ends the fade routine, stops the source, raises EndEffect, clears the playing flag.
  void Stop() override;
  // Fades out to silence and stops.
  void Fade() override;
  // Fades to `toVolume`; with `withStop` the player stops when the fade has ended.
  void Fade(float toVolume, bool withStop);

  // Seconds on the fade's clock: real time since start-up with m_fadeRealTime, else game time.
  float GetTime() const;

  // Serialised: "m_audioSource", "m_fadeTime", "m_fadeRealTime" (the rest is run-time state).
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::AudioSource> m_audioSource;
  float m_fadeTime = 1.5f;
  bool m_fadeRealTime = false;
  float m_startVolume = 1.0f;
  float m_endVolume = 0.0f;
  bool m_withStop = false;
};

}  // namespace Quelvar::Core::Effects
