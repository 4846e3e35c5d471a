/*
 * Keeps two level slots filled: Init loads both, then LoadLevel moves next into active and starts
 * Preload for the emptied slot. Both ways go through LoadFirstLoadable, which tries entries with
 * LoadLevelInfo until one loads. _preloading marks the next slot as unsettled, and LoadLevel waits
 * on it. Loads are counted per slot, so the level leaving the active slot gives back exactly one,
 * through DelayedRelease. A waiting coroutine holds a shared pointer to this object, itself or
 * through its caller, so the object outlives the wait.
 */
#include "shell/cycle/game_data_loader_resources.hpp"

#include <cmath>
#include <exception>

#include "engine/assets/addressable_store.hpp"
#include "engine/assets/addressables.hpp"
#include "engine/assets/asset_reference.hpp"
#include "engine/core/log.hpp"
#include "shell/data/level.hpp"
#include "shell/data/sliced_level.hpp"

namespace Game::Bootstrap {

using ::Data::Level::Level;

namespace {

std::string AddressOf(const engine::AssetReference* reference) { return reference ? reference->Address() : std::string(); }

std::string CollectionName(const ::Data::Collection::LevelsCollection& collection) {
  return collection.AssetPath().empty() ? collection.AssetName() : collection.AssetPath();
}

}  // namespace

engine::Task<GameDataLoaderResources::LevelInfo> GameDataLoaderResources::LoadLevelInfo(LevelPair pair) {
  if (!pair.reference) throw engine::AssetLoadError("the collection has no level at index " + std::to_string(pair.index));
  const std::string address = pair.reference->Address();
  // Compared by pointer, so it must be the same entry of the collection, not merely one with an
  // equal address.
  if (pair.reference == activeAssetReference && activeLevel) {
    // The same entry again: no new file load, but the slot gets a load of its own.
    engine::AddressableStore::Current().Acquire(address, engine::AssetQuery::Of<Level>());
    co_return LevelInfo{pair.reference, activeIndex, activeLevel};
  }
  std::shared_ptr<Level> level = co_await engine::Addressables::LoadAssetAsync<Level>(address);
  // A puzzle level whose picture the loader refuses cannot be played: it counts as not loading.
  auto sliced = std::dynamic_pointer_cast<::Data::Level::SlicedLevel>(level);
  if (sliced && !sliced->SlicedObject()) {
    // Gives back the load just made, since after the throw no slot owns it.
    engine::AddressableStore::Current().Release(address);
    throw engine::AssetLoadError("its picture \"" + sliced->slicedObject + "\" is missing or refused");
  }
  co_return LevelInfo{pair.reference, pair.index, std::move(level)};
}

engine::Task<GameDataLoaderResources::LevelInfo> GameDataLoaderResources::LoadFirstLoadable(LevelPair pair) {
  std::shared_ptr<GameDataLoaderResources> self = shared_from_this();
  const int count = _levelsCollection ? _levelsCollection->Count() : 0;
  // Each entry gets at most one try. An empty collection still gets one, so that its failure is
  // logged.
  for (int tried = 0; tried < std::max(count, 1); ++tried) {
    std::string failure;
    try {
      co_return co_await LoadLevelInfo(pair);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    engine::Log::Error("The level \"" + AddressOf(pair.reference) + "\" (index " + std::to_string(pair.index) +
                       ") does not load: " + failure);
    // Leaves before the remainder below would divide by zero.
    if (count == 0) break;
    // With 5 levels, index 1 goes on to 2 and index 4 wraps to 0; a negative index goes on to 0.
    const int following = ((pair.index < 0 ? -1 : pair.index) + 1) % count;
    pair = LevelPair{&_levelsCollection->Levels()[static_cast<std::size_t>(following)], following};
  }
  co_return LevelInfo{};
}

engine::Task<void> GameDataLoaderResources::Init(std::shared_ptr<::Data::Collection::LevelsCollection> levelsCollection,
                                                  int /*level*/) {
  std::shared_ptr<GameDataLoaderResources> self = shared_from_this();
  _levelsCollection = std::move(levelsCollection);
  if (!_levelsCollection) {
    engine::Log::Error("GameDataLoaderResources: no level collection is given; there is no level to play");
    co_return;
  }
  LevelInfo current = co_await LoadFirstLoadable(_levelsCollection->LoadCurrentLevel());
  if (!current.level) {
    engine::Log::Error("No level of the collection \"" + CollectionName(*_levelsCollection) + "\" loads; there is no level to play");
    co_return;
  }
  // The active slot is filled before the second load, so that LoadLevelInfo can recognise the same
  // entry and reuse its asset.
  activeAssetReference = current.reference;
  activeIndex = current.index;
  activeLevel = current.level;
  _preloading = true;
  LevelInfo next = co_await LoadFirstLoadable(_levelsCollection->LoadNextLevel());
  _preloading = false;
  // An empty result is stored as it is: LoadLevel reads the null reference as no next level.
  nextAssetReference = next.reference;
  nextIndex = next.index;
  nextLevel = next.level;
}

engine::Task<std::shared_ptr<Level>> GameDataLoaderResources::LoadLevel(int level) {
  std::shared_ptr<GameDataLoaderResources> self = shared_from_this();
  // During a preload the next slot is still empty; without this wait a quick completion would get
  // the warning and stay on the old level.
  if (_preloading) co_await engine::Tasks::WaitWhile([self] { return self->_preloading; });
  if (!nextAssetReference || !nextLevel) {
    engine::Log::Warning("Not next data level");
    co_return activeLevel;
  }
  // Must come before the swap: DelayedRelease reads the active address ahead of its own wait, and
  // after the swap that would be the new level's.
  DelayedRelease(kReleaseDelaySeconds).Forget();
  // The next slot's load passes to the active slot; the next slot is empty until the preload fills it.
  activeAssetReference = std::exchange(nextAssetReference, nullptr);
  activeLevel = std::exchange(nextLevel, nullptr);
  activeIndex = std::exchange(nextIndex, -1);
  // Called with 5, this asks for GetLevel(6); the caller gets its level without waiting for that
  // load.
  Preload(_levelsCollection->GetLevel(level + 1)).Forget();
  co_return activeLevel;
}

engine::Task<void> GameDataLoaderResources::Preload(LevelPair pair) {
  std::shared_ptr<GameDataLoaderResources> self = shared_from_this();
  _preloading = true;
  LevelInfo next = co_await LoadFirstLoadable(pair);
  _preloading = false;
  nextAssetReference = next.reference;
  nextIndex = next.index;
  nextLevel = next.level;
}

engine::Task<void> GameDataLoaderResources::DelayedRelease(float seconds) {
  std::shared_ptr<GameDataLoaderResources> self = shared_from_this();
  if (!activeAssetReference) co_return;
  const std::string address = activeAssetReference->Address();
  ++_pendingReleases;
  // Converts to whole milliseconds, 0.5 seconds giving 500. The address was copied beforehand
  // because activeAssetReference names another level by the time the wait ends.
  co_await engine::Tasks::Delay(static_cast<int>(std::lround(seconds * 1000.0f)));
  --_pendingReleases;
  engine::AddressableStore::Current().Release(address);
}

// The application can pause before Init has set a collection; then there is nothing to save.
void GameDataLoaderResources::SaveDataIndexing() {
  if (_levelsCollection) _levelsCollection->SaveDataIndexing();
}

}  // namespace Game::Bootstrap
