/*
 * Checks which level collection is chosen from a remote configuration. Each case feeds a settings
 * record to the configuration manager, builds a new component with its own list and free-mode
 * collection, and compares the chosen pointer and whether anything was logged. A choice that
 * cannot be played falls back to the first collection in the list, and to null when that one
 * cannot be played either.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "kit/kit_statics.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "shell/levels/game_collections.hpp"
#include "tests/shell/support/shell_fixture.hpp"

namespace {

using Data::Collection::LevelsCollection;

// Zero levels gives a collection that exists but is empty, a different case from a null pointer.
std::shared_ptr<LevelsCollection> Collection(int levels) {
  auto c = std::make_shared<LevelsCollection>();
  for (int i = 0; i < levels; ++i) c->_levels.emplace_back("Levels/L" + std::to_string(i));
  return c;
}

class CollectionChoice : public shelltest::ShellFixture {
 protected:
  // The configuration manager is a shared instance, so it is reset on both sides of a test to keep
  // one test's settings out of the next.
  CollectionChoice() { YorvoKitInternal::ResetKitStatics(); }
  ~CollectionChoice() override { YorvoKitInternal::ResetKitStatics(); }
  // The argument is spliced in as raw JSON, so {} becomes {"game_settings":{}}; it must be a
  // complete JSON value.
  void Remote(const std::string& gameSettings) {
    YorvoKitInternal::RemoteConfigManager::Instance().ConfigInitialized(R"({"game_settings":)" + gameSettings + "}");
  }
};

TEST_F(CollectionChoice, TheRemoteConfigurationChoosesTheCollection) {
  auto a = Collection(3), b = Collection(4), test = Collection(2), empty = Collection(0);
  struct Case {
    const char* name;
    const char* remote;
    std::vector<std::shared_ptr<LevelsCollection>> list;
    std::shared_ptr<LevelsCollection> freeMode;
    std::shared_ptr<LevelsCollection> expected;
    const char* logged;  // "" when nothing is logged
  };
  // Valid indices run from 0 to the list size minus 1, so 2 is already outside a list of two and
  // gives a. A MagnetPuzzleElement of 0 selects free mode before the index is looked at, so 7
  // draws no complaint there.
  const std::vector<Case> cases = {
      {"default record", "{}", {a, b}, test, a, ""},
      {"index in range", R"({"IndexLevelCollection": 1})", {a, b}, test, b, ""},
      {"index past the end", R"({"IndexLevelCollection": 2})", {a, b}, test, a, "lies outside the 2 level collections"},
      {"negative index", R"({"IndexLevelCollection": -1})", {a, b}, test, a, "lies outside"},
      {"free mode, whatever the index", R"({"MagnetPuzzleElement": 0, "IndexLevelCollection": 7})", {a, b}, test, test, ""},
      {"an empty chosen collection", R"({"IndexLevelCollection": 1})", {a, empty}, test, a, "at index 1"},
      {"an unset chosen collection", R"({"IndexLevelCollection": 1})", {a, nullptr}, test, a, "at index 1 (unset)"},
      {"free mode without its collection", R"({"MagnetPuzzleElement": 0})", {a, b}, nullptr, a, "of free mode (unset)"},
      {"nothing playable at all", R"({"IndexLevelCollection": 1})", {empty, empty}, test, nullptr,
       "cannot be played either; there is no level to play"},
      {"no collections at all", "{}", {}, test, nullptr, "there is no level to play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Remote(c.remote);
    engine::GameObject* go = World().CreateGameObject("GameCollections");
    auto* choice = go->AddComponent<Data::GameCollections>();
    choice->_levelCollectionsData = c.list;
    choice->TestLevelCollectionWithoutMagnet_ = c.freeMode;
    // The log runs on over the cases, so a new line is noticed by its growth.
    const int linesBefore = static_cast<int>(log.Entries().size());
    EXPECT_EQ(choice->LevelsCollection(), c.expected);
    const bool logged = static_cast<int>(log.Entries().size()) > linesBefore;
    EXPECT_EQ(logged, std::string(c.logged) != "");
    if (logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

}  // namespace
