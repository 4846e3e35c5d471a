/*
 * Chooses the level collection to play from the kit's configuration, which is fetched anew on each
 * call. An unusable choice falls back to entry 0 of the list, and the result is null only when
 * that entry is unusable too, so callers must handle null.
 */
#include "shell/levels/game_collections.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "kit/yorvo_kit.hpp"

namespace Data {

namespace {

bool Usable(const std::shared_ptr<Data::Collection::LevelsCollection>& c) { return c && c->Count() > 0; }

// Builds the log text for a collection already found unusable, so one that is set is described as
// having no level.
std::string NameOf(const std::shared_ptr<Data::Collection::LevelsCollection>& c, const std::string& role) {
  if (!c) return role + " (unset)";
  return role + " \"" + (c->AssetPath().empty() ? c->AssetName() : c->AssetPath()) + "\" (no level)";
}

}  // namespace

std::shared_ptr<Data::Collection::LevelsCollection> GameCollections::FirstEntry() const {
  std::shared_ptr<Data::Collection::LevelsCollection> first =
      _levelCollectionsData.empty() ? nullptr : _levelCollectionsData.front();
  if (Usable(first)) return first;
  engine::Log::Error("GameCollections: the level collection " + NameOf(first, "at index 0") +
                     " cannot be played either; there is no level to play");
  return nullptr;
}

std::shared_ptr<Data::Collection::LevelsCollection> GameCollections::LevelsCollection() const {
  YorvoKitGameConfig config = YorvoKit::gameConfig();
  std::shared_ptr<Data::Collection::LevelsCollection> chosen;
  std::string role;
  if (!config.IsMagnetPuzzleElement()) {
    chosen = TestLevelCollectionWithoutMagnet_;
    role = "of free mode";
  } else {
    const int index = config.IndexLevelCollection;
    // With 3 collections, 0 to 2 pass, while -1 and 3 fall back to entry 0. An empty list rejects
    // every index.
    if (index < 0 || index >= static_cast<int>(_levelCollectionsData.size())) {
      engine::Log::Warning("GameCollections: the remote IndexLevelCollection " + std::to_string(index) + " lies outside the " +
                           std::to_string(_levelCollectionsData.size()) + " level collections; entry 0 is played");
      return FirstEntry();
    }
    chosen = _levelCollectionsData[static_cast<std::size_t>(index)];
    role = "at index " + std::to_string(index);
  }
  if (Usable(chosen)) return chosen;
  engine::Log::Error("GameCollections: the level collection " + NameOf(chosen, role) + " cannot be played; entry 0 is played");
  // If index 0 was the choice, the same entry is tested again, a second error is logged and null
  // is returned.
  return FirstEntry();
}

}  // namespace Data
