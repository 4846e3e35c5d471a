#pragma once
// Audio output through SDL2 for the window host: a float stereo device fed by an AudioMixer from
// SDL's audio thread. The main thread changes the voices under the device lock. Built only when
// SDL2 is present.

#include <SDL.h>

#include <memory>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default output device; nullptr (with a warning) when there is none.
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;

  void Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) override;
  void Stop(int voice) override;
  void SetGain(int voice, float gain) override;
  void SetLoop(int voice, bool loop) override;
  void SetPaused(bool paused) override;

  int SampleRate() const { return rate_; }

 private:
  struct Token {};

 public:
  SdlAudioBackend(Token, int rate, int channels);

 private:
  static void Callback(void* self, Uint8* stream, int length);

  class Lock;
  SDL_AudioDeviceID device_ = 0;
  int rate_;
  int channels_;
  AudioMixer mixer_;
  bool ownsSubsystem_ = false;
};

}  // namespace engine
