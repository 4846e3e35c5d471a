// WAV files: the input is a sound decoded as the resource store decodes clips, and a decoded clip
// mixed for a moment at the device's rate (which resamples it).

#include <span>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  std::string error;
  auto clip = engine::AudioClip::DecodeWav(std::span<const std::uint8_t>(data, size), "fuzz", error);
  if (!clip) return 0;
  engine::AudioMixer mixer(48000, 2);
  mixer.Start(0, clip, 0.8f, true);
  std::vector<float> out(2 * 256);
  for (int i = 0; i < 4; ++i) mixer.Mix(out.data(), 256);
  return 0;
}
