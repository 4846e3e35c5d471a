/*
 * Keeps a table of playing voices and mirrors each change to it into the backend. The table
 * decides whether a voice still plays; the backend is only told and never asked. A frame hook
 * drives the clock that ends voices, and both explicit stops and natural ends go through
 * StopVoice.
 */
#include "engine/audio/audio_system.hpp"

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/core/world.hpp"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<RecordingAudioBackend>()) {
  hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Advance(world_.TimeData().unscaledDeltaTime); });
}

// The hook captures this object, so it goes first.
AudioSystem::~AudioSystem() {
  world_.RemovePhaseHook(hookId_);
  for (auto& [id, voice] : voices_) backend_->Stop(id);
}

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* system = world.FindService<AudioSystem>()) return *system;
  auto system = std::make_shared<AudioSystem>(world);
  AudioSystem& ref = *system;
  world.SetService<AudioSystem>(std::move(system));
  return ref;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<RecordingAudioBackend>();
  for (auto& [id, voice] : voices_) backend_->Stop(id);
  backend_ = std::move(backend);
  // The pause state precedes the voices, so a paused system starts nothing audibly in the new
  // backend.
  backend_->SetPaused(paused_);
  for (auto& [id, voice] : voices_) backend_->Start(id, voice.clip, voice.gain, voice.loop);
}

void AudioSystem::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  backend_->SetPaused(paused);
}

int AudioSystem::StartVoice(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  // Ids count up from 1, which leaves 0 to mean that no voice was started.
  if (!clip) return 0;
  int id = nextVoice_++;
  // The table copies the pointer before the backend call moves it away.
  voices_[id] = {clip, 0.0, gain, loop};
  backend_->Start(id, std::move(clip), gain, loop);
  return id;
}

void AudioSystem::StopVoice(int voice) {
  // An unknown or already ended voice is ignored.
  if (voices_.erase(voice) > 0) backend_->Stop(voice);
}

void AudioSystem::SetGain(int voice, float gain) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.gain == gain) return;
  it->second.gain = gain;
  backend_->SetGain(voice, gain);
}

void AudioSystem::SetLoop(int voice, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.loop == loop) return;
  it->second.loop = loop;
  backend_->SetLoop(voice, loop);
}

bool AudioSystem::IsPlaying(int voice) const { return voices_.count(voice) > 0; }

void AudioSystem::Advance(double seconds) {
  if (paused_ || seconds <= 0.0) return;
  std::vector<int> ended;
  for (auto& [id, voice] : voices_) {
    double length = voice.clip->Length();
    voice.position += seconds;
    if (voice.position < length) continue;
    // A loop keeps its overshoot: at length 2.0, position 2.2 becomes 0.2. A clip of zero length
    // ends even when looping, as it has no range to wrap into.
    if (voice.loop && length > 0.0) voice.position = std::fmod(voice.position, length);
    else ended.push_back(id);
  }
  // Stopping erases from the map, which inside the loop would invalidate its iterator.
  for (int id : ended) StopVoice(id);
}

}  // namespace engine
