/*
 * Looks up the global sounds by saved indices, one per list. The puzzle getters only read, so the
 * caller plays the entry and then stores the counter plus one; GetBackgroundMusic instead advances
 * its own index. RotatingIndex does the wrapping on both reading and writing.
 */
#include "shell/sound/sound_config_collection.hpp"

#include "engine/assets/addressables.hpp"
#include "shell/sound/rotating_index.hpp"

namespace Data::Sound {

namespace {

std::shared_ptr<SoundConfig> At(const std::vector<std::shared_ptr<SoundConfig>>& list, const char* key) {
  // Needed before indexing, since an empty list also reads as index 0.
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(RotatingIndex::Read(key, list.size()))];
}

}  // namespace

std::shared_ptr<SoundConfig> SoundConfigCollection::CompletePuzzleConfig() const { return At(_completePuzzleConfig, kCompleteKey); }
std::shared_ptr<SoundConfig> SoundConfigCollection::PickPuzzleConfig() const { return At(_pickPuzzleConfig, kPickKey); }
std::shared_ptr<SoundConfig> SoundConfigCollection::PutPuzzleConfig() const { return At(_putPuzzleConfig, kPutKey); }

int SoundConfigCollection::CompletePuzzleCounter() const { return RotatingIndex::Read(kCompleteKey, _completePuzzleConfig.size()); }
// Callers may pass the counter plus one unchecked: with four entries, 4 is stored as 0.
void SoundConfigCollection::SetCompletePuzzleCounter(int value) { RotatingIndex::Write(kCompleteKey, value, _completePuzzleConfig.size()); }
int SoundConfigCollection::PickPuzzleCounter() const { return RotatingIndex::Read(kPickKey, _pickPuzzleConfig.size()); }
void SoundConfigCollection::SetPickPuzzleCounter(int value) { RotatingIndex::Write(kPickKey, value, _pickPuzzleConfig.size()); }
// The level's put list saves under the same key, so an index of 4 left by a longer list reads as 0
// when this one has three entries.
int SoundConfigCollection::PutPuzzleCounter() const { return RotatingIndex::Read(kPutKey, _putPuzzleConfig.size()); }
void SoundConfigCollection::SetPutPuzzleCounter(int value) { RotatingIndex::Write(kPutKey, value, _putPuzzleConfig.size()); }
int SoundConfigCollection::BackgroundMusicCounter() const { return RotatingIndex::Read(kBackgroundKey, _backgroundMusic.size()); }
void SoundConfigCollection::SetBackgroundMusicCounter(int value) { RotatingIndex::Write(kBackgroundKey, value, _backgroundMusic.size()); }

engine::Task<std::pair<const engine::AssetReference*, std::shared_ptr<SoundConfig>>> SoundConfigCollection::GetBackgroundMusic() {
  if (_backgroundMusic.empty()) co_return std::make_pair(nullptr, nullptr);
  // Points into _backgroundMusic, so it is valid only while the collection lives and the vector is
  // not changed.
  const engine::AssetReference* reference = &_backgroundMusic[static_cast<std::size_t>(BackgroundMusicCounter())];
  // Saved before the load, so a track that fails to load is passed over on the next call.
  SetBackgroundMusicCounter(BackgroundMusicCounter() + 1);
  std::shared_ptr<SoundConfig> config = co_await engine::Addressables::LoadAssetAsync<SoundConfig>(*reference);
  co_return std::make_pair(reference, config);
}

}  // namespace Data::Sound
