#pragma once
// The generator's building blocks: seeded noise, tones and chords with attack-decay envelopes, mixed
// into a buffer of float samples at 22,050 Hz. Everything is deterministic: the same recipe gives the
// same samples on every run. Used only by tools/soundgen.

#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;

// xorshift32: noise that depends only on its seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  // A value in [-1, 1].
  float Next();

 private:
  std::uint32_t state_;
};

class Synth {
 public:
  explicit Synth(float seconds);

  // A sine at `frequency` (Hz, gliding linearly to `toFrequency`), starting at `start` s for
  // `length` s, with a linear attack and an exponential decay (time constant `decay` s; 0: none).
  void Tone(float start, float length, float frequency, float toFrequency, float gain, float attack, float decay);
  // A soft tone: a sine with its second and third harmonics.
  void Bell(float start, float length, float frequency, float gain, float attack, float decay);
  // White noise through a one-pole low-pass (`smoothing` 0..1; higher is darker), with the envelope.
  void Hiss(float start, float length, Noise& noise, float smoothing, float gain, float attack, float decay);
  // A sustained tone without envelope whose frequency is rounded to whole cycles of the buffer, so
  // the buffer loops without a seam.
  void LoopTone(float frequency, float gain, int tremoloCycles);

  // Scales the buffer so its peak is `peak` (0..1).
  void Normalize(float peak);
  // Linear fades at both ends (seconds), so a one-shot starts and stops without a click.
  void Fades(float in, float out);

  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::vector<float> samples_;
};

}  // namespace soundgen
