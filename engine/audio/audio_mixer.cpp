/*
 * Renders the playing voices into a device buffer. Start, Stop and the setters edit a map of
 * voices keyed by number, and each Mix call adds the voices frame by frame, moves their positions
 * on and drops those that have ended. The position is kept between calls, so consecutive buffers
 * join without a gap. Changes to a voice that is gone are ignored.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : rate_(std::max(outputRate, 1)), channels_(std::max(outputChannels, 1)) {}

void AudioMixer::Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  // Mix reads a frame before it tests for the end, so a clip without frames must not become a
  // voice.
  if (!clip || clip->Frames() == 0) return;
  voices_[voice] = {std::move(clip), 0.0, gain, loop};
}

void AudioMixer::Stop(int voice) { voices_.erase(voice); }

void AudioMixer::SetGain(int voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void AudioMixer::SetLoop(int voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::size_t>(frames) * channels_, 0.0f);
  // Returns before any position moves, so voices resume where they stood.
  if (paused_) return;
  std::vector<int> ended;
  for (auto& [id, v] : voices_) {
    const AudioClip& clip = *v.clip;
    const std::vector<float>& s = clip.Samples();
    const int inChannels = clip.Channels();
    const double total = static_cast<double>(clip.Frames());
    // Source frames per output frame: a 22050 Hz clip on a 44100 Hz device advances by 0.5, so
    // every second output frame is interpolated.
    const double step = static_cast<double>(clip.SampleRate()) / rate_;
    bool done = false;
    for (int f = 0; f < frames && !done; ++f) {
      std::int64_t i0 = static_cast<std::int64_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(i0));
      std::int64_t i1 = i0 + 1;
      // The last frame has no successor: a loop blends into frame 0, a single play holds the last
      // value.
      if (i1 >= clip.Frames()) i1 = v.loop ? 0 : i0;
      auto at = [&](int ic) {
        float a = s[static_cast<std::size_t>(i0 * inChannels + ic)];
        float b = s[static_cast<std::size_t>(i1 * inChannels + ic)];
        return a + (b - a) * frac;
      };
      for (int c = 0; c < channels_; ++c) {
        // Mono feeds every output; fewer inputs repeat; more inputs fold onto the outputs in turn.
        float sum = 0.0f;
        // Six inputs on two outputs: output 0 sums inputs 0, 2 and 4, output 1 sums 1, 3 and 5,
        // without averaging.
        if (inChannels == 1) sum = at(0);
        else if (inChannels <= channels_) sum = at(c % inChannels);
        else for (int ic = c; ic < inChannels; ic += channels_) sum += at(ic);
        out[static_cast<std::size_t>(f) * channels_ + c] += sum * v.gain;
      }
      v.position += step;
      if (v.position >= total) {
        // Keeps the overshoot so the loop stays in time: 100.5 in a clip of 100 frames goes on at
        // 0.5.
        if (v.loop) v.position = std::fmod(v.position, total);
        else done = true;
      }
    }
    if (done) ended.push_back(id);
  }
  // Erased after the loop, since erasing the current voice would invalidate the iterator.
  for (int id : ended) voices_.erase(id);
  for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * channels_; i < n; ++i) {
    // Clipped only once all voices are summed, so loud voices can still cancel each other.
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

}  // namespace engine
