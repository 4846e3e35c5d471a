#pragma once
// A level's own sounds: its looping completion clip and its rotating put sounds (which share the
// saved index "PutPuzzleSoundIndex" with the global put list). A data asset held by the level.

#include <memory>
#include <vector>

#include "engine/assets/data_asset.hpp"
#include "shell/sound/sound_config.hpp"

namespace Data::Sound {

class LevelSoundConfig : public engine::DataAsset {
 public:
  static constexpr const char* kPutKey = "PutPuzzleSoundIndex";

  const std::shared_ptr<SoundConfig>& CompletePuzzleConfig() const { return _completePuzzleConfig; }
  // The put sound at the current index; reading advances the index. None for an empty list.
  std::shared_ptr<SoundConfig> PutPuzzleConfig();
  int PutPuzzleCounter() const;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_completePuzzleConfig", _completePuzzleConfig);
    v.Field("_putPuzzleConfig", _putPuzzleConfig);
  }

  std::shared_ptr<SoundConfig> _completePuzzleConfig;
  std::vector<std::shared_ptr<SoundConfig>> _putPuzzleConfig;
};

}  // namespace Data::Sound
