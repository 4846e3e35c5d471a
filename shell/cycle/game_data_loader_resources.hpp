#pragma once
// The level assets of the cycle: the active level and the preloaded next one, both loaded by address
// from the level collection. Each slot holds a load of its own (one asset in both slots is loaded
// twice), so an asset stays loaded while it is active or next; the asset that stops being active is
// released half a second after the swap. A level that does not load is logged with its address and
// the next one in collection order is tried. Owned by GameBootstrap; main thread.

#include <memory>
#include <string>

#include "engine/core/task.hpp"
#include "shell/levels/levels_collection.hpp"

namespace engine {
class AssetReference;
}

namespace Data::Level {
class Level;
}

namespace Game::Bootstrap {

class GameDataLoaderResources : public std::enable_shared_from_this<GameDataLoaderResources> {
 public:
  using LevelPair = ::Data::Collection::LevelsCollection::LevelPair;
  // A loaded level: its reference, its index in the collection and the asset.
  struct LevelInfo {
    const engine::AssetReference* reference = nullptr;
    int index = -1;
    std::shared_ptr<::Data::Level::Level> level;
  };

  static constexpr float kReleaseDelaySeconds = 0.5f;

  // Loads the current and the next level of a run's start. `level` (the saved level number) is not
  // used: the collection knows where the run starts. When no level of the collection loads, an error
  // says so and there is no active level.
  engine::Task<void> Init(std::shared_ptr<::Data::Collection::LevelsCollection> levelsCollection, int level);
  // Waits for a preload still under way, makes the preloaded level the active one, releases the old
  // one after kReleaseDelaySeconds and starts preloading the level after `level`. With no preloaded
  // level: the warning "Not next data level" and the active level stays.
  engine::Task<std::shared_ptr<::Data::Level::Level>> LoadLevel(int level);
  // The collection's level-choice state to the preference store (the caller flushes it).
  void SaveDataIndexing();

  const std::shared_ptr<::Data::Level::Level>& ActiveLevel() const { return activeLevel; }
  bool PreloadPending() const { return _preloading; }
  // Delayed releases not yet made.
  int PendingReleases() const { return _pendingReleases; }

  std::shared_ptr<::Data::Collection::LevelsCollection> _levelsCollection;
  const engine::AssetReference* activeAssetReference = nullptr;
  int activeIndex = -1;
  std::shared_ptr<::Data::Level::Level> activeLevel;
  const engine::AssetReference* nextAssetReference = nullptr;
  int nextIndex = -1;
  std::shared_ptr<::Data::Level::Level> nextLevel;

 private:
  // One load for a slot. The reference held as active gives the active index and asset (loaded once
  // more for the new slot, at once); another is loaded by address. Throws on a failed load.
  engine::Task<LevelInfo> LoadLevelInfo(LevelPair pair);
  // The pair's level, or when it does not load the following ones in collection order, each failure
  // logged; an empty info when none loads.
  engine::Task<LevelInfo> LoadFirstLoadable(LevelPair pair);
  engine::Task<void> Preload(LevelPair pair);
  engine::Task<void> DelayedRelease(float seconds);

  bool _preloading = false;
  int _pendingReleases = 0;
};

}  // namespace Game::Bootstrap
