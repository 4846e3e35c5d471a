// The level cycle through the real engine, the shipped fixture scene and collections and the kit on
// the scriptable native library: the first levels played step by step, a restart on the same data
// folder, the live-asset counts of the two level slots, and level addresses that do not load.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/addressables.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/levels/rule_queue_repeat_level.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "tests/shell/support/cycle_fixture.hpp"

namespace {

using engine::Addressables;
using Game::Data::Player;

using shelltest::kGarden;
using shelltest::kStaged;
using shelltest::kThreeParts;

class LevelCycle : public shelltest::CycleFixture {};

TEST_F(LevelCycle, TheFirstLevelsPlayStepByStep) {
  int resets = 0;
  ASSERT_NO_FATAL_FAILURE(StartCycle());
  bootstrap->SceneLoader().OnResetScene.Add(engine::Event<>::Handler([&resets] { ++resets; }));

  // The records are read, the collection the remote configuration names is played, and the first
  // fixture is active (loaded by address) with the second preloaded.
  EXPECT_TRUE(Exists("FileData/Player.json"));
  EXPECT_TRUE(Exists("FileData/Settings.json"));
  ASSERT_NE(Data()._levelsCollection, nullptr);
  EXPECT_EQ(Data()._levelsCollection->AssetPath(), "Levels/Collections/FixtureCycle");
  EXPECT_EQ(AddressOf(bootstrap->ActiveLevel()), kThreeParts);
  EXPECT_EQ(Addressables::ReferenceCount(kThreeParts), 1);
  EXPECT_EQ(AddressOf(Data().nextLevel), kGarden);
  EXPECT_EQ(modeSceneLoads, 1);
  // Start-up has ended as the game's does: "Main" beside the mode scene, the first scene unloaded.
  EXPECT_NE(SceneNamed(Preloader::kMainScene), nullptr);
  EXPECT_EQ(SceneNamed(kFixtureScene), nullptr);
  // The player has not closed the rate-us dialog: no interstitial, the level starts at once.
  EXPECT_EQ(Library().CountOf("showInterstitial"), 0);
  std::vector<nlohmann::json> started = Analytics("trackLevelStarted");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["tag"], "ThreeParts");
  EXPECT_EQ(started[0]["level"], 1);
  ASSERT_NE(Picture(), nullptr);

  // The player completes the picture with the finger.
  ASSERT_NO_FATAL_FAILURE(CompletePicture());
  Seconds(1.0f);
  EXPECT_EQ(Count(TypeCallEventCommands::PreCompleteLevel), 1);
  std::vector<nlohmann::json> completed = Analytics("trackLevelCompleted");
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0]["tag"], "ThreeParts");
  EXPECT_EQ(completed[0]["level"], 1);

  // Next: the level number is saved before the preloaded level becomes active, and the level after
  // the new number is preloaded.
  std::shared_ptr<::Data::Level::Level> preloaded = Data().nextLevel;
  trace.clear();
  PressNext();
  ASSERT_FALSE(trace.empty());
  const auto sound = std::find_if(trace.begin(), trace.end(), [](const Traced& t) { return t.code == TypeCallEventCommands::SetLevelSound; });
  ASSERT_NE(sound, trace.end());
  EXPECT_EQ(sound->savedLevel, 1) << "saved before the swap";
  EXPECT_EQ(Player::Level(), 1);
  EXPECT_EQ(bootstrap->ActiveLevel(), preloaded);
  EXPECT_EQ(resets, 1) << "the mode scene is reset, not loaded again";
  EXPECT_EQ(modeSceneLoads, 1);
  Step();
  EXPECT_EQ(AddressOf(Data().nextLevel), kStaged);
  EXPECT_EQ(Data().nextIndex, 2);
  started = Analytics("trackLevelStarted");
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1]["tag"], "Garden");
  EXPECT_EQ(started[1]["level"], 2);
  // The old asset goes half a second after the swap, not before.
  Seconds(0.4f);
  EXPECT_TRUE(Addressables::IsLoaded(kThreeParts));
  Seconds(0.2f);
  EXPECT_FALSE(Addressables::IsLoaded(kThreeParts));

  // Once the rate-us dialog was closed, the menu interstitial comes first and the level starts only
  // after it has closed.
  Player::CompleteRateUs();
  Seconds(1.0f);  // past the kit's cached answer
  Library().ClearCalls();
  PressNext();
  EXPECT_EQ(Library().CountOf("showInterstitial"), 1);
  EXPECT_EQ(Library().CallsOf("showInterstitial")[0].args.Get<std::string>(0), "ad_interstitial_menu");
  EXPECT_EQ(Analytics("trackLevelStarted").size(), 2u) << "not before the ad has closed";
  EXPECT_TRUE(bootstrap->Advancing());
  Step(10);
  started = Analytics("trackLevelStarted");
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[2]["tag"], "Staged");
  EXPECT_EQ(started[2]["level"], 3);
  EXPECT_FALSE(bootstrap->Advancing());
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(modeSceneLoads, 1);
  EXPECT_EQ(log.Errors(), 0);
}

// The fixture scene starts the way the game starts: it is the first scene "PreLoader", object for
// object, with the installer of its own collections in front.
TEST_F(LevelCycle, TheFixtureSceneIsTheFirstSceneWithItsOwnCollections) {
  auto read = [](const std::string& name) {
    std::ifstream in(std::string(PUZZLE_SOURCE_DIR) + "/content/resources/Scenes/" + name + ".scene");
    return nlohmann::json::parse(in, nullptr, false);
  };
  nlohmann::json fixture = read(kFixtureScene);
  const nlohmann::json first = read(Preloader::kFirstScene);
  ASSERT_FALSE(fixture.is_discarded());
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(fixture["objects"].empty());
  const nlohmann::json installers = fixture["objects"][0];
  EXPECT_EQ(installers["name"], "Installers");
  EXPECT_EQ(installers["components"],
            nlohmann::json::parse(R"([{"type": "GameCollectionsInstaller", "fields": {"_gameCollections": "Cycle/GameCollections"}}])"));
  fixture["objects"].erase(0);
  EXPECT_EQ(fixture, first) << "the fixture scene has drifted from the first scene";
}

// The tail of the recent-level queue as saved ("" when it was not saved).
std::string SavedQueueTail(const nlohmann::json& saved) {
  if (!saved.contains("Level_queue_indexing")) return "";
  nlohmann::json queue = nlohmann::json::parse(saved["Level_queue_indexing"].get<std::string>());
  const std::size_t n = queue.size();
  return n < 3 ? "short" : queue[n - 3].dump() + "," + queue[n - 2].dump() + "," + queue[n - 1].dump();
}
std::string SavedValue(const nlohmann::json& saved, const char* key) { return saved.value(key, std::string("none")); }

TEST_F(LevelCycle, PauseAndQuitSaveTheLevelChoiceAndANewRunGoesOnFromIt) {
  // The collection with the repeat rule (from level 2: one new level, then one repeat).
  const std::string remote = R"({"IndexLevelCollection": 1})";
  ASSERT_NO_FATAL_FAILURE(StartCycle(remote));
  EXPECT_EQ(Data()._levelsCollection->AssetPath(), "Levels/Collections/FixtureCycleRepeat");
  // The player has rated: the third level offers no rate-us panel (a panel of start-up's).
  Player::CompleteRateUs();
  Quelvar::Core::Ui::CoreUiEvents::ChangeSettingsState(0, false);
  PressNext();
  Step(2);
  ASSERT_EQ(Player::Level(), 1);
  EXPECT_EQ(AddressOf(Data().activeLevel), kGarden);
  EXPECT_EQ(AddressOf(Data().nextLevel), kStaged);
  EXPECT_EQ(SavedQueueTail(SavedPreferences()), "") << "nothing saves the level choice but pause and quit";

  World().SendPause(true);
  nlohmann::json paused = SavedPreferences();
  EXPECT_EQ(SavedQueueTail(paused), "-1,0,1");
  EXPECT_EQ(SavedValue(paused, "IndexNewLevel"), "3");
  EXPECT_EQ(SavedValue(paused, "IndexLaunchRule"), "0");
  EXPECT_EQ(SavedValue(paused, "IndexRepeatLevel"), "0");

  // The next level is a repeat: the queue and the counters move on in memory; resuming saves
  // nothing of them, quitting does.
  PressNext();
  Step(2);
  World().SendPause(false);
  nlohmann::json resumed = SavedPreferences();
  EXPECT_EQ(SavedQueueTail(resumed), "-1,0,1");
  EXPECT_EQ(SavedValue(resumed, "IndexRepeatLevel"), "0");
  World().SendQuit();
  nlohmann::json quit = SavedPreferences();
  EXPECT_EQ(SavedQueueTail(quit), "0,1,2");
  EXPECT_EQ(SavedValue(quit, "IndexRepeatLevel"), "1");
  EXPECT_EQ(SavedValue(quit, "IndexNewLevel"), "3");
  const std::vector<std::string> firstRunTracks = audio->StartedClips();
  ASSERT_FALSE(firstRunTracks.empty());
  EXPECT_EQ(firstRunTracks.front(), "Background_1");

  // A new run on the same data folder: both records as they were left, the run starts at the
  // queue's second-to-last entry and preloads its last, the rule and the playlist go on.
  Restart();
  ASSERT_NO_FATAL_FAILURE(StartCycle(remote));
  EXPECT_EQ(Player::Level(), 2);
  EXPECT_FALSE(Game::Data::Settings::Sound());
  EXPECT_TRUE(Game::Data::Settings::Music());
  EXPECT_EQ(AddressOf(Data().activeLevel), kGarden);
  EXPECT_EQ(Data().activeIndex, 1);
  EXPECT_EQ(AddressOf(Data().nextLevel), kStaged);
  EXPECT_EQ(Data().nextIndex, 2);
  auto* rule = static_cast<Data::RulesCollection::RuleQueueRepeatLevel*>(Data()._levelsCollection->RuleCollection().get());
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->IndexNewLevel(), 3);
  EXPECT_EQ(rule->IndexRepeatLevel(), 1);
  std::vector<nlohmann::json> started = Analytics("trackLevelStarted");
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.back()["tag"], "Garden");
  EXPECT_EQ(started.back()["level"], 3);
  Step(3);
  ASSERT_FALSE(audio->StartedClips().empty());
  EXPECT_EQ(audio->StartedClips().front(), "Background_2") << "the playlist goes on where it was";
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
