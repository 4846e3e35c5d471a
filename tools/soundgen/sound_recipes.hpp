#pragma once
// The recipes of every sound the game ships: each gives the file name (under Sounds/) and the samples.
// docs/sounds.md describes them.

#include <string>
#include <vector>

namespace soundgen {

struct GeneratedSound {
  std::string name;  // file name without ".wav"
  std::vector<float> samples;
};

std::vector<GeneratedSound> AllSounds();

}  // namespace soundgen
