#pragma once
// The null audio backend: plays nothing and records what it was told, so tests can read what
// crossed the boundary (and a headless run costs nothing). It keeps the latest kMaxCommands entries.

#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

struct AudioCommand {
  enum class Kind { Start, Stop, Gain, Loop, Pause, Resume };
  Kind kind = Kind::Start;
  int voice = 0;
  std::string clip;  // Start: the clip's asset name
  float gain = 0.0f;
  bool loop = false;
};

class RecordingAudioBackend final : public AudioBackend {
 public:
  static constexpr std::size_t kMaxCommands = 4096;

  void Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) override;
  void Stop(int voice) override;
  void SetGain(int voice, float gain) override;
  void SetLoop(int voice, bool loop) override;
  void SetPaused(bool paused) override;

  std::vector<AudioCommand> Commands() const { return {commands_.begin(), commands_.end()}; }
  // Names of the clips started so far (of the kept entries), in order.
  std::vector<std::string> StartedClips() const;
  void Clear() { commands_.clear(); }

 private:
  void Record(AudioCommand command);
  std::deque<AudioCommand> commands_;
};

}  // namespace engine
