#pragma once
// The game's global sounds: the click, the confetti, the rotating completion, pick and put lists, and
// the background playlist of tracks by address (loaded one at a time). A data asset.

#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/asset_reference.hpp"
#include "engine/assets/data_asset.hpp"
#include "engine/core/task.hpp"
#include "shell/sound/sound_config.hpp"

namespace Data::Sound {

class SoundConfigCollection : public engine::DataAsset {
 public:
  static constexpr const char* kCompleteKey = "CompleteSoundIndex";
  static constexpr const char* kPickKey = "PickPuzzleSoundIndex";
  static constexpr const char* kPutKey = "PutPuzzleSoundIndex";
  static constexpr const char* kBackgroundKey = "BackgroundMusicIndex";

  const std::shared_ptr<SoundConfig>& SoundClickConfig() const { return _soundClickConfig; }
  const std::shared_ptr<SoundConfig>& ConfettiConfig() const { return _confettiConfig; }
  // The entry at the list's current index (reading does not advance); none for an empty list.
  std::shared_ptr<SoundConfig> CompletePuzzleConfig() const;
  std::shared_ptr<SoundConfig> PickPuzzleConfig() const;
  std::shared_ptr<SoundConfig> PutPuzzleConfig() const;

  int CompletePuzzleCounter() const;
  void SetCompletePuzzleCounter(int value);
  int PickPuzzleCounter() const;
  void SetPickPuzzleCounter(int value);
  int PutPuzzleCounter() const;
  void SetPutPuzzleCounter(int value);
  int BackgroundMusicCounter() const;
  void SetBackgroundMusicCounter(int value);

  // The track at "BackgroundMusicIndex" (the index advances), loaded by address: (its reference, the
  // loaded config), or (none, none) for an empty playlist. A load that fails throws AssetLoadError.
  engine::Task<std::pair<const engine::AssetReference*, std::shared_ptr<SoundConfig>>> GetBackgroundMusic();

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_backgroundMusic", _backgroundMusic);
    v.Field("_soundClickConfig", _soundClickConfig);
    v.Field("_completePuzzleConfig", _completePuzzleConfig);
    v.Field("_confettiConfig", _confettiConfig);
    v.Field("_pickPuzzleConfig", _pickPuzzleConfig);
    v.Field("_putPuzzleConfig", _putPuzzleConfig);
  }

  std::vector<engine::AssetReference> _backgroundMusic;
  std::shared_ptr<SoundConfig> _soundClickConfig;
  std::vector<std::shared_ptr<SoundConfig>> _completePuzzleConfig;
  std::shared_ptr<SoundConfig> _confettiConfig;
  std::vector<std::shared_ptr<SoundConfig>> _pickPuzzleConfig;
  std::vector<std::shared_ptr<SoundConfig>> _putPuzzleConfig;
};

}  // namespace Data::Sound
