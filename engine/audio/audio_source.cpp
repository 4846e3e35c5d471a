/*
 * Plays a component's sounds as numbered voices of its world's AudioSystem. Play keeps one main
 * voice and PlayOneShot a list of extra ones with their own scale; volume and mute changes are
 * pushed to all of them. Enabling may start the clip, and disabling stops everything.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  RefreshGains();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  RefreshGains();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  // 0 means no voice was started. The number stays after the clip ends by itself; only Play and
  // Stop change it.
  if (voice_ != 0) {
    if (auto* audio = GetWorld().FindService<AudioSystem>()) audio->SetLoop(voice_, loop);
  }
}

void AudioSource::RefreshGains() {
  auto* audio = GetWorld().FindService<AudioSystem>();
  if (!audio) return;
  if (voice_ != 0) audio->SetGain(voice_, Gain(1.0f));
  // Each one-shot keeps its own scale: volume 0.5 and scale 0.4 give 0.2, or 0 when muted.
  for (const OneShot& s : oneShots_) audio->SetGain(s.voice, Gain(s.scale));
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource on '" + Name() + "' has no clip to play");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + Name() + "' cannot play while it is disabled or inactive");
    return;
  }
  AudioSystem& audio = AudioSystem::Of(GetWorld());
  // Ends the previous run first, so a restart does not overlap itself.
  if (voice_ != 0) audio.StopVoice(voice_);
  voice_ = audio.StartVoice(clip_, Gain(1.0f), loop_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on '" + Name() + "' was given no clip to play once");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + Name() + "' cannot play while it is disabled or inactive");
    return;
  }
  // Negative scales count as 0; there is no upper limit here.
  float scale = std::max(volumeScale, 0.0f);
  AudioSystem& audio = AudioSystem::Of(GetWorld());
  // Drops finished one-shots, so the list does not grow with every shot.
  std::erase_if(oneShots_, [&](const OneShot& s) { return !audio.IsPlaying(s.voice); });
  oneShots_.push_back({audio.StartVoice(clip, Gain(scale), false), scale});
}

void AudioSource::Stop() {
  auto* audio = GetWorld().FindService<AudioSystem>();
  if (audio) {
    if (voice_ != 0) audio->StopVoice(voice_);
    for (const OneShot& s : oneShots_) audio->StopVoice(s.voice);
  }
  // Forgets the voices even without an audio system, so no stale numbers remain.
  voice_ = 0;
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
  auto* audio = GetWorld().FindService<AudioSystem>();
  if (!audio) return false;
  // Prunes ended one-shots from a const method, which is why the list is mutable; whatever remains
  // is still playing.
  std::erase_if(oneShots_, [&](const OneShot& s) { return !audio->IsPlaying(s.voice); });
  return (voice_ != 0 && audio->IsPlaying(voice_)) || !oneShots_.empty();
}

void AudioSource::OnEnable() {
  // Runs at every enabling, not just the first. Testing the clip here avoids the warning in Play.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::VisitFields(FieldVisitor& v) {
  v.Field("clip", clip_);
  v.Field("volume", volume_);
  v.Field("mute", mute_);
  v.Field("loop", loop_);
  v.Field("playOnAwake", playOnAwake_);
  // Reading writes `volume_` directly, past the clamp in SetVolume, so the range is restored here.
  if (v.GetMode() == FieldVisitor::Mode::Read) volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

}  // namespace engine
