#pragma once
// A sound: PCM samples decoded from a WAV file (8, 16, 24 or 32-bit integer, or 32-bit float; any
// number of channels), kept as interleaved floats in [-1, 1]. A shared asset: sources and the audio
// output hold it while it plays.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.hpp"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip(std::vector<float> samples, int channels, int sampleRate);

  // The sample rates a WAV file may have: the mixer resamples linearly to the device's rate, which
  // sounds right from telephone quality up to studio rates; outside them a file is refused.
  static constexpr std::uint32_t kMinSampleRate = 8000;
  static constexpr std::uint32_t kMaxSampleRate = 192000;

  // Decodes a WAV file's bytes; nullptr with `error` set when they are not a WAV file this decoder
  // reads. A file cut short keeps the samples that are there (with a warning naming `name`).
  static std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                              std::string& error);
  // The same, with the error written to the log ("Audio clip '<name>' could not be decoded: ...").
  static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, const std::string& name);
  // Reads and decodes a WAV file; nullptr (logged) when it cannot.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel).
  std::int64_t Frames() const { return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0; }
  // Seconds.
  float Length() const { return sampleRate_ > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate_) : 0.0f; }
  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
