/*
 * Hands out the level's put sounds in rotation, using an index kept in the preference store.
 */
#include "shell/sound/level_sound_config.hpp"

#include "shell/sound/rotating_index.hpp"

namespace Data::Sound {

int LevelSoundConfig::PutPuzzleCounter() const { return RotatingIndex::Read(kPutKey, _putPuzzleConfig.size()); }

std::shared_ptr<SoundConfig> LevelSoundConfig::PutPuzzleConfig() {
  if (_putPuzzleConfig.empty()) return nullptr;
  // Fetched before the index moves: with three sounds and index 2, it returns the last and saves
  // 0.
  std::shared_ptr<SoundConfig> config = _putPuzzleConfig[static_cast<std::size_t>(PutPuzzleCounter())];
  RotatingIndex::Advance(kPutKey, _putPuzzleConfig.size());
  return config;
}

}  // namespace Data::Sound
