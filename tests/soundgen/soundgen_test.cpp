// Every committed sound is what its recipe makes, byte for byte, and each is audible and unclipped;
// the level loops meet their own start without a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/soundgen/sound_recipes.hpp"
#include "tools/soundgen/synth.hpp"
#include "tools/soundgen/wav_writer.hpp"

namespace {

// Regenerates the whole sound set in memory through soundgen::AllSounds and holds it against the
// WAV files in the source tree, writing nothing itself. The first test works on encoded bytes: it
// compares whole files, then reads header fields and samples out of them at fixed offsets. The
// other two tests look only at the generated float samples, for length, loop seam and
// repeatability.
const std::filesystem::path kSounds = std::filesystem::path(PUZZLE_SOURCE_DIR) / "content/resources/Sounds";

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Starts after the 44 header bytes and joins little-endian pairs: 0x34 0x12 gives 0x1234, and 0xFF
// 0xFF gives -1 through the cast. The i + 1 bound drops an odd last byte.
std::vector<std::int16_t> Pcm(const std::vector<std::uint8_t>& wav) {
  std::vector<std::int16_t> out;
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    out.push_back(static_cast<std::int16_t>(wav[i] | (wav[i + 1] << 8)));
  }
  return out;
}

TEST(SoundGenerator, TheCommittedSoundsAreWhatTheRecipesMake) {
  std::set<std::string> made;
  std::uintmax_t total = 0;
  for (const soundgen::GeneratedSound& sound : soundgen::AllSounds()) {
    SCOPED_TRACE(sound.name);
    made.insert(sound.name + ".wav");
    std::vector<std::uint8_t> bytes = soundgen::EncodeWav(sound.samples, soundgen::kSampleRate);
    std::vector<std::uint8_t> committed = ReadBytes(kSounds / (sound.name + ".wav"));
    // A missing file reads as empty and ends the test here, before the header bytes below are
    // indexed.
    ASSERT_EQ(committed.size(), bytes.size());
    EXPECT_TRUE(committed == bytes) << "regenerate with: soundgen content/resources/Sounds";
    total += committed.size();

    // 16-bit mono at 22,050 Hz.
    EXPECT_EQ(committed[22] | (committed[23] << 8), 1);
    // Little-endian again: 22050 is stored as 0x22 0x56 0x00, that is 34 + 86 * 256.
    EXPECT_EQ(committed[24] | (committed[25] << 8) | (committed[26] << 16), 22050);
    EXPECT_EQ(committed[34], 16);

    std::vector<std::int16_t> pcm = Pcm(committed);
    int peak = 0;
    int atLimit = 0;
    for (std::int16_t s : pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      // One full-scale sample is enough to fail. -32767 counts too, so clipping is caught whether
      // the negative limit is -32767 or -32768.
      if (s == 32767 || s == -32767 || s == -32768) ++atLimit;
    }
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_EQ(atLimit, 0) << "clipped";
  }
  // No stray files beside them, and the folder stays small.
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
    if (entry.path().extension() == ".wav") EXPECT_TRUE(made.count(entry.path().filename().string())) << entry.path();
  }
  EXPECT_LT(total, 4u * 1024u * 1024u);
}

TEST(SoundGenerator, LevelLoopsAreSeamlessAndTracksLastTwentyToThirtySeconds) {
  for (const soundgen::GeneratedSound& sound : soundgen::AllSounds()) {
    SCOPED_TRACE(sound.name);
    const float seconds = static_cast<float>(sound.samples.size()) / soundgen::kSampleRate;
    // Searching from position 0 makes rfind a prefix test.
    if (sound.name.rfind("Background_", 0) == 0) {
      EXPECT_GE(seconds, 20.0f);
      EXPECT_LE(seconds, 30.0f);
    }
    if (sound.name.rfind("LevelLoop_", 0) != 0) continue;
    // The step from the last sample back to the first is no larger than the loop's own steps.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < sound.samples.size(); ++i) {
      largestStep = std::max(largestStep, std::fabs(sound.samples[i] - sound.samples[i - 1]));
    }
    // The one percent leaves room for float rounding: with a largest step of 0.100 the seam may
    // reach 0.101.
    EXPECT_LE(std::fabs(sound.samples.front() - sound.samples.back()), largestStep * 1.01f);
  }
}

TEST(SoundGenerator, TheSameRecipesGiveTheSameSamplesEachRun) {
  std::vector<soundgen::GeneratedSound> first = soundgen::AllSounds();
  std::vector<soundgen::GeneratedSound> second = soundgen::AllSounds();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].samples, second[i].samples) << first[i].name;
}

}  // namespace
