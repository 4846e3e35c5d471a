// soundgen OUTPUT_FOLDER: writes every sound of the game as a 16-bit mono WAV at 22,050 Hz.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/soundgen/sound_recipes.hpp"
#include "tools/soundgen/synth.hpp"
#include "tools/soundgen/wav_writer.hpp"

// Takes the finished samples of each sound, encodes them and writes one file named after the
// sound. It stops with 1 at the first stream that reports a failure, leaving earlier files in
// place. The folder's error code is not examined, so a folder that could not be made shows up as a
// failed write.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
    return 2;
  }
  std::filesystem::path folder(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const soundgen::GeneratedSound& sound : soundgen::AllSounds()) {
    std::vector<std::uint8_t> bytes = soundgen::EncodeWav(sound.samples, soundgen::kSampleRate);
    std::ofstream out(folder / (sound.name + ".wav"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / (sound.name + ".wav")).string().c_str());
      return 1;
    }
  }
  return 0;
}
