/*
 * Layers sounds by addition: the tone, bell, hiss and loop methods add onto one buffer whose
 * length is fixed at construction, so layers may overlap and whatever runs past the end is
 * dropped. Normalize and Fades rescale the finished mix in place, so they belong after the last
 * layer.
 */
#include "tools/soundgen/synth.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Decay counts from the start of the sound, not from the end of the attack. With attack 0.1, decay
// 0.5 and t 0.05, the level is 0.5 * exp(-0.1), about 0.45.
float Envelope(double t, double length, float attack, float decay) {
  double a = attack > 0.0f && t < attack ? t / attack : 1.0;
  double d = decay > 0.0f ? std::exp(-t / decay) : 1.0;
  // A short release at the very end keeps the tail from stopping on a step.
  double release = std::min(1.0, (length - t) / 0.01);
  return static_cast<float>(a * d * std::max(0.0, release));
}
}  // namespace

// A non-zero state never becomes zero under these shifts, which is why the constructor replaces a
// zero seed. Dividing by 2^31 maps the state to 0..2 before the shift down by 1.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

Synth::Synth(float seconds) : samples_(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}

void Synth::Tone(float start, float length, float frequency, float toFrequency, float gain, float attack, float decay) {
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  const auto count = static_cast<std::size_t>(length * kSampleRate);
  double phase = 0.0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double f = frequency + (toFrequency - frequency) * (t / length);
    // Phase is summed step by step because sin(2 * pi * f * t) would overshoot a glide: from 400
    // to 800 Hz it would end sounding at 1200 Hz.
    phase += kTwoPi * f / kSampleRate;
    samples_[first + i] += gain * Envelope(t, length, attack, decay) * static_cast<float>(std::sin(phase));
  }
}

void Synth::Bell(float start, float length, float frequency, float gain, float attack, float decay) {
  Tone(start, length, frequency, frequency, gain, attack, decay);
  // The overtones fade sooner than the fundamental, so the tone mellows as it rings. A decay of 0
  // stays 0 here, leaving all three undamped.
  Tone(start, length, frequency * 2.0f, frequency * 2.0f, gain * 0.35f, attack, decay * 0.6f);
  Tone(start, length, frequency * 3.0f, frequency * 3.0f, gain * 0.15f, attack, decay * 0.4f);
}

void Synth::Hiss(float start, float length, Noise& noise, float smoothing, float gain, float attack, float decay) {
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  const auto count = static_cast<std::size_t>(length * kSampleRate);
  float filtered = 0.0f;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The noise source is shared by reference and advances once per sample, so the order of calls
    // affects the result.
    filtered = filtered * smoothing + noise.Next() * (1.0f - smoothing);
    samples_[first + i] += gain * Envelope(t, length, attack, decay) * filtered;
  }
}

void Synth::LoopTone(float frequency, float gain, int tremoloCycles) {
  const double seconds = static_cast<double>(samples_.size()) / kSampleRate;
  // A 440.3 Hz request over 2 s is 880.6 cycles, rounded to 881, or 440.5 Hz. The minimum of 1
  // keeps a very low frequency from rounding to silence.
  const double cycles = std::max(1.0, std::round(frequency * seconds));
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    double x = static_cast<double>(i) / static_cast<double>(samples_.size());
    double tremolo = tremoloCycles > 0 ? 0.75 + 0.25 * std::cos(kTwoPi * tremoloCycles * x) : 1.0;
    samples_[i] += gain * static_cast<float>(tremolo * std::sin(kTwoPi * cycles * x));
  }
}

void Synth::Normalize(float peak) {
  float max = 0.0f;
  for (float s : samples_) max = std::max(max, std::fabs(s));
  // A silent buffer has no peak to divide by and stays as it is.
  if (max <= 0.0f) return;
  const float scale = peak / max;
  for (float& s : samples_) s *= scale;
}

void Synth::Fades(float in, float out) {
  const auto n = samples_.size();
  const auto inCount = static_cast<std::size_t>(in * kSampleRate);
  const auto outCount = static_cast<std::size_t>(out * kSampleRate);
  // The factor starts at 0, so the outermost sample becomes exactly zero.
  for (std::size_t i = 0; i < inCount && i < n; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(inCount);
  for (std::size_t i = 0; i < outCount && i < n; ++i) samples_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(outCount);
}

}  // namespace soundgen
