#pragma once
// The sounds of one world: every voice that plays (one per play of a source, one per one-shot), its
// position in its clip, and the backend they are rendered by. A world service (AudioSystem::Of).
// Positions advance with real (unscaled) time at the start of each frame, so a clip that plays on
// while the game's time is stopped still ends; the global pause holds them all. Without a backend of
// its own the system records into a RecordingAudioBackend. Main thread only.

#include <memory>
#include <map>

#include "engine/audio/audio_backend.hpp"

namespace engine {

class World;
class AudioClip;

class AudioSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& Of(World& world);

  // Replaces the backend; voices that play go on in the new one from its start.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }

  // Pauses (or resumes) all audio: voices keep their place and count as playing.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // ---- voices (audio sources use these) ----
  int StartVoice(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
  void StopVoice(int voice);
  void SetGain(int voice, float gain);
  void SetLoop(int voice, bool loop);
  bool IsPlaying(int voice) const;
  int PlayingVoiceCount() const { return static_cast<int>(voices_.size()); }

  // Moves every voice on by `seconds` of real time (the frame loop calls it).
  void Advance(double seconds);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;
    float gain = 1.0f;
    bool loop = false;
  };

  World& world_;
  int hookId_ = 0;
  std::unique_ptr<AudioBackend> backend_;
  std::map<int, Voice> voices_;  // ordered: the backend hears about voices in a fixed order
  int nextVoice_ = 1;
  bool paused_ = false;
};

}  // namespace engine
