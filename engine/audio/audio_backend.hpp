#pragma once
// Where the sounds go: the audio output of a host (SDL2 in the window host) or the recording null
// backend of tests and headless runs. The audio system tells it which voices play, at what gain and
// whether they loop; the backend only renders. Called on the main thread.

#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice from the clip's beginning. `gain` is the final volume (0 when muted).
  virtual void Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) = 0;
  // Stops a voice; stopping one that has ended is allowed.
  virtual void Stop(int voice) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void SetLoop(int voice, bool loop) = 0;
  // Pauses or resumes every voice.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
