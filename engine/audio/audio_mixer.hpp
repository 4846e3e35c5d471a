#pragma once
// Mixes voices into an interleaved float buffer for an audio device: each voice's clip resampled
// (linearly) to the device rate, mono spread to every output channel, more channels than the
// device has folded onto its first ones, gains applied, the sum clipped to [-1, 1]. Not
// thread-safe: the SDL backend calls it under the device's lock.

#include <map>
#include <memory>

namespace engine {

class AudioClip;

class AudioMixer {
 public:
  AudioMixer(int outputRate, int outputChannels);

  void Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop);
  void Stop(int voice);
  void SetGain(int voice, float gain);
  void SetLoop(int voice, bool loop);
  void SetPaused(bool paused) { paused_ = paused; }

  // Fills `frames` frames of `out` (frames x output channels floats). Silence while paused.
  void Mix(float* out, int frames);
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // in source frames
    float gain = 1.0f;
    bool loop = false;
  };
  int rate_;
  int channels_;
  bool paused_ = false;
  std::map<int, Voice> voices_;
};

}  // namespace engine
