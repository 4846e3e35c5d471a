#pragma once
// A level asset: what the level cycle hands to a game mode, with the level's own sounds (none: the
// sound player's global lists serve it). The puzzle's own kind is SlicedLevel. Shared by everyone who
// loaded it.

#include <memory>

#include "engine/assets/data_asset.hpp"
#include "shell/sound/level_sound_config.hpp"

namespace Data::Level {

class Level : public engine::DataAsset {
 public:
  // The level's completion loop and put sounds; the level cycle hands it to the sound player with
  // "SetLevelSound".
  const std::shared_ptr<Data::Sound::LevelSoundConfig>& LevelSoundConfig() const { return _levelSoundConfig; }

  // Nothing calls it; a derived level may take run-time data through it.
  virtual void Construct(const void* /*level*/) {}

  // Serialised: "_levelSoundConfig" (a resource path, "Sounds/LevelSoundConfig_Garden"; optional).
  void VisitFields(engine::FieldVisitor& v) override { v.Field("_levelSoundConfig", _levelSoundConfig); }

  std::shared_ptr<Data::Sound::LevelSoundConfig> _levelSoundConfig;
};

}  // namespace Data::Level
