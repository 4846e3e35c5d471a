#pragma once
// Runs the game's level loader over a level the tool built, before anything is written where the
// game reads: the files go to a scratch resource root (with the animation clips the picture names,
// copied from the game's content), the loader reads and checks the template there, and every error
// it logs comes back. The scratch root is removed afterwards.

#include <string>
#include <vector>

#include "tools/levelsmith/level_builder.hpp"

namespace levelsmith {

class LevelValidator {
 public:
  // `contentDir` is the game's content folder (settings/, resources/). Empty: the level is sound.
  static std::vector<std::string> Validate(const LevelFiles& level, const std::vector<std::string>& borrowed,
                                           const std::string& contentDir);
};

}  // namespace levelsmith
