/*
 * Builds each sound by adding tones, bells and noise to a Synth buffer of a fixed length in
 * seconds, then normalizing it and returning the samples. Pitches are whole semitones counted from
 * A4 and become frequencies through Note. Noise sources start from constant seeds. AllSounds runs
 * the recipes and pairs each result with its name. A variant is an unchecked index into a recipe's
 * table, so the loop limits there and the table sizes must change together.
 */
#include "tools/soundgen/sound_recipes.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <cmath>

#include "tools/soundgen/synth.hpp"

namespace soundgen {

namespace {

// Equal-tempered note frequency, A4 = 440 Hz; `semitones` from A4.
float Note(int semitones) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

// C4 = -9, E4 = -5, G4 = -2, A4 = 0, C5 = 3, ...
constexpr int C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, G5 = 10;

std::vector<float> Click() {
  Synth s(0.06f);
  Noise noise(11);
  s.Hiss(0.0f, 0.05f, noise, 0.3f, 0.6f, 0.001f, 0.008f);
  s.Tone(0.0f, 0.05f, 2200.0f, 1800.0f, 0.5f, 0.001f, 0.01f);
  s.Normalize(0.7f);
  return s.Samples();
}

// Variant 0 starts from E4, about 329.6 Hz, paired with 1.5 times that, about 494.4 Hz. The
// quieter second tone doubles both frequencies, an octave higher.
std::vector<float> Pick(int variant) {
  const std::array<int, 3> base = {E4, G4, A4};
  Synth s(0.16f);
  float f = Note(base[static_cast<std::size_t>(variant)]);
  s.Tone(0.0f, 0.15f, f, f * 1.5f, 0.8f, 0.005f, 0.05f);
  s.Tone(0.0f, 0.15f, f * 2.0f, f * 3.0f, 0.2f, 0.005f, 0.03f);
  s.Normalize(0.7f);
  return s.Samples();
}

// The frequency pair is in the opposite order to Pick, with the higher one first: variant 0 has
// about 209 Hz, then 131 Hz. Each variant also seeds its own noise.
std::vector<float> Put(int variant) {
  const std::array<int, 3> base = {C4 - 12, D4 - 12, E4 - 12};
  Synth s(0.2f);
  Noise noise(static_cast<std::uint32_t>(21 + variant));
  float f = Note(base[static_cast<std::size_t>(variant)]);
  s.Tone(0.0f, 0.19f, f * 1.6f, f, 0.9f, 0.002f, 0.06f);
  s.Hiss(0.0f, 0.04f, noise, 0.8f, 0.5f, 0.001f, 0.01f);
  s.Normalize(0.75f);
  return s.Samples();
}

std::vector<float> Complete(int variant) {
  // Rising arpeggios over three chords: C major, F major, G major.
  const std::array<std::array<int, 4>, 3> chords = {{{C4, E4, G4, C5}, {F4, A4, C5, F4 + 12}, {G4, B4, D4 + 12, G5}}};
  Synth s(1.4f);
  const auto& chord = chords[static_cast<std::size_t>(variant)];
  for (std::size_t i = 0; i < chord.size(); ++i) {
    // Notes enter 0.1 s apart, and the second argument shrinks by the same step (1.4, 1.3, 1.2,
    // 1.1), so start plus length stays at the buffer's 1.4 s.
    s.Bell(0.1f * static_cast<float>(i), 1.4f - 0.1f * static_cast<float>(i), Note(chord[i]), 0.5f, 0.01f, 0.45f);
  }
  s.Normalize(0.8f);
  return s.Samples();
}

std::vector<float> Confetti() {
  Synth s(0.9f);
  Noise noise(31);
  s.Hiss(0.0f, 0.2f, noise, 0.2f, 0.7f, 0.002f, 0.05f);  // the pop
  Noise crackle(32);
  for (int i = 0; i < 14; ++i) {
    float at = 0.08f + 0.055f * static_cast<float>(i) + 0.02f * crackle.Next();
    // The level falls with each crackle, from 0.35 at the first to about 0.066 at the fourteenth.
    s.Hiss(at, 0.05f, noise, 0.1f, 0.35f * (1.0f - static_cast<float>(i) / 16.0f), 0.001f, 0.012f);
  }
  s.Normalize(0.75f);
  s.Fades(0.002f, 0.02f);
  return s.Samples();
}

std::vector<float> LevelLoop(int variant) {
  // A pad of whole-cycle tones: the buffer's end meets its start without a seam.
  Synth s(4.0f);
  const std::array<std::array<int, 3>, 2> chords = {{{C4, E4, G4}, {A4 - 12, C4, E4}}};
  for (int semitone : chords[static_cast<std::size_t>(variant)]) s.LoopTone(Note(semitone), 0.3f, 2);
  // The chord's root again, an octave lower. No Fades call follows in this recipe, because fading
  // the ends would make a dip at every repeat.
  s.LoopTone(Note(chords[static_cast<std::size_t>(variant)][0] - 12), 0.25f, 1);
  s.Normalize(0.6f);
  return s.Samples();
}

std::vector<float> Background(int variant) {
  // 24 s: four bars of a chord progression, each chord 1.5 s, with a seeded melody over it.
  const float seconds = 24.0f;
  Synth s(seconds);
  const std::array<std::array<int, 4>, 2> progressions = {{{C4, A4 - 12, F4 - 12, G4 - 12}, {A4 - 12, F4 - 12, C4, G4 - 12}}};
  const std::array<int, 7> scale = {0, 2, 4, 5, 7, 9, 11};
  Noise melody(static_cast<std::uint32_t>(41 + variant));
  const auto& progression = progressions[static_cast<std::size_t>(variant)];
  int step = 0;
  // Gives 16 chords, the last at 22.5 s, so the progression of four is played four times. The
  // 0.001 keeps rounding from dropping the last chord.
  for (float t = 0.0f; t + 1.5f <= seconds + 0.001f; t += 1.5f, ++step) {
    int root = progression[static_cast<std::size_t>(step % 4)];
    for (int interval : {0, 4, 7}) s.Bell(t, 1.5f, Note(root + interval - 12), 0.16f, 0.08f, 0.9f);
    for (int beat = 0; beat < 3; ++beat) {
      // A draw of 0 gives degree 3 and a draw of 1 gives 6.98, cut to 6; a factor of 3.5 would
      // reach 7, past the end of the scale.
      int degree = static_cast<int>((melody.Next() + 1.0f) * 3.49f);
      // The melody lies an octave above the root: with root C4 (-9) and degree 3 it is -9 + 12 + 5
      // = 8, about 698 Hz.
      int semitone = root + 12 + scale[static_cast<std::size_t>(degree % 7)];
      s.Bell(t + 0.5f * static_cast<float>(beat), 0.45f, Note(semitone), 0.2f, 0.01f, 0.25f);
    }
  }
  s.Normalize(0.6f);
  s.Fades(0.5f, 1.0f);
  return s.Samples();
}

}  // namespace

// Names count variants from 1 while the recipes count from 0. The name becomes the file name, so
// it must be unique.
std::vector<GeneratedSound> AllSounds() {
  std::vector<GeneratedSound> sounds;
  sounds.push_back({"Click", Click()});
  for (int i = 0; i < 3; ++i) sounds.push_back({"Pick_" + std::to_string(i + 1), Pick(i)});
  for (int i = 0; i < 3; ++i) sounds.push_back({"Put_" + std::to_string(i + 1), Put(i)});
  for (int i = 0; i < 3; ++i) sounds.push_back({"Complete_" + std::to_string(i + 1), Complete(i)});
  sounds.push_back({"Confetti", Confetti()});
  for (int i = 0; i < 2; ++i) sounds.push_back({"LevelLoop_" + std::to_string(i + 1), LevelLoop(i)});
  for (int i = 0; i < 2; ++i) sounds.push_back({"Background_" + std::to_string(i + 1), Background(i)});
  return sounds;
}

}  // namespace soundgen
