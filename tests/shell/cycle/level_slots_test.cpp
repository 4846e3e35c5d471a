// The two level slots of the cycle counted exactly: every level asset is loaded by address once for
// each slot that holds it and never more, across repeats, an advance that waits for its preload, a
// level that does not load, and fifty switches; and the level addresses that do not load, at the
// start of a run and when preloading.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/addressables.hpp"
#include "shell/records/player.hpp"
#include "tests/shell/support/cycle_fixture.hpp"

namespace {

using engine::Addressables;
using Game::Data::Player;

using shelltest::kGarden;
using shelltest::kStaged;
using shelltest::kThreeParts;
constexpr const char* kMissing = "Levels/Sliced/Missing";
// Another kind of asset, and a level whose picture the loader refuses (test content).
constexpr const char* kNotALevel = "Sounds/LevelSoundConfig_Garden";
constexpr const char* kRefusedPicture = "TestLevels/RefusedPicture";

// The shipped content with one folder more: "TestLevels", levels no game would ship.
class LevelSlots : public shelltest::CycleFixture {
 protected:
  LevelSlots() {
    root_ = std::filesystem::path(Dir()).parent_path() / (std::filesystem::path(Dir()).filename().string() + "-content");
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "TestLevels");
    const std::filesystem::path shipped = std::string(PUZZLE_SOURCE_DIR) + "/content/resources";
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      std::filesystem::create_symlink(entry.path(), root_ / entry.path().filename());
    }
    // A template without a picture component: the level loader refuses it.
    std::ofstream(root_ / "TestLevels" / "NotAPicture.prefab") << R"({ "name": "NotAPicture" })";
    std::ofstream(root_ / "TestLevels" / "RefusedPicture.asset")
        << R"({ "type": "SlicedLevel", "fields": { "slicedObject": "TestLevels/NotAPicture" } })";
    contentRoot = root_.string();
    Restart();
  }
  ~LevelSlots() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Every fixture level is loaded once for each slot that holds it, and not at all otherwise.
  void ExpectLoadsMatchTheSlots(const std::string& when) {
    SCOPED_TRACE(when);
    for (const char* address : {kThreeParts, kGarden, kStaged}) {
      const int held = (AddressOf(Data().activeLevel) == address) + (AddressOf(Data().nextLevel) == address);
      EXPECT_EQ(Addressables::ReferenceCount(address), held) << address;
    }
  }
  // Advances and lets the release of the old level come due.
  void NextAndSettle() {
    PressNext();
    Seconds(0.6f);
  }
  // A new run on a data folder without records, saved state or analytics, and a clean log. The files
  // go after the last run has ended: it saves as it quits.
  void FreshRun() {
    Restart();
    for (const char* file : {"FileData/Player.json", "FileData/Settings.json", "preferences.json", "analytics.jsonl"}) Remove(file);
    log.Sink().Clear();
  }
  std::vector<int> StartedNumbers() const {
    std::vector<int> numbers;
    for (const auto& line : kit->Analytics("trackLevelStarted")) numbers.push_back(line["level"]);
    return numbers;
  }

 private:
  std::filesystem::path root_;
};

TEST_F(LevelSlots, EachSlotHoldsOneLoadAndNothingElseStaysLoaded) {
  struct Case {
    const char* name;
    std::vector<std::string> levels;
    std::function<void()> play;
  };
  const std::vector<Case> cases = {
      {"one asset in both slots", {kThreeParts},
       [this] {
         EXPECT_EQ(Data().activeLevel, Data().nextLevel);
         ExpectLoadsMatchTheSlots("at start");
         for (int i = 0; i < 3; ++i) {
           NextAndSettle();
           ExpectLoadsMatchTheSlots("after a repeat");
           EXPECT_EQ(Addressables::ReferenceCount(kThreeParts), 2);
         }
       }},
      {"completion while the preload is still under way", {kThreeParts, kGarden, kStaged},
       [this] {
         PressNext();
         ASSERT_TRUE(Data().PreloadPending());
         // The next level's mode has started: a second Next at once waits for the preload.
         PressNext();
         EXPECT_EQ(Player::Level(), 2);
         EXPECT_TRUE(bootstrap->Advancing());
         EXPECT_EQ(AddressOf(bootstrap->ActiveLevel()), kGarden);
         Step(3);
         EXPECT_FALSE(bootstrap->Advancing());
         EXPECT_EQ(AddressOf(bootstrap->ActiveLevel()), kStaged);
         EXPECT_EQ(StartedNumbers(), (std::vector<int>{1, 2, 3}));
         Seconds(0.6f);
         ExpectLoadsMatchTheSlots("after both releases");
       }},
      {"a preload that fails", {kThreeParts, kGarden, kMissing, kStaged},
       [this] {
         NextAndSettle();
         EXPECT_TRUE(log.Contains(std::string("The level \"") + kMissing + "\" (index 2) does not load"));
         EXPECT_EQ(AddressOf(Data().nextLevel), kStaged);
         EXPECT_EQ(Data().nextIndex, 3);
         EXPECT_FALSE(Addressables::IsLoaded(kMissing));
         ExpectLoadsMatchTheSlots("after the failed preload");
         NextAndSettle();
         EXPECT_EQ(AddressOf(bootstrap->ActiveLevel()), kStaged);
         ExpectLoadsMatchTheSlots("after the level tried instead");
       }},
      {"fifty switches", {kThreeParts, kGarden, kStaged},
       [this] {
         for (int i = 0; i < 50; ++i) {
           PressNext();
           Step(3);
         }
         EXPECT_EQ(Player::Level(), 50);
         Seconds(0.6f);
         ExpectLoadsMatchTheSlots("after fifty switches");
         EXPECT_EQ(Data().PendingReleases(), 0);
         EXPECT_EQ(StartedNumbers().size(), 51u);
         EXPECT_EQ(StartedNumbers().back(), 51);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRun();
    ASSERT_NO_FATAL_FAILURE(StartCycleWith(c.levels));
    ASSERT_NE(bootstrap->CurrentGameMode(), nullptr);
    c.play();
    EXPECT_EQ(log.Errors(), std::string(c.name) == "a preload that fails" ? 1 : 0);
  }
}

TEST_F(LevelSlots, ALevelThatDoesNotLoadIsSkippedInCollectionOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> levels;
    const char* logged;   // the error naming the first level that failed
    const char* played;   // "" when no level can be played
  };
  const std::vector<Case> cases = {
      {"no file", {kMissing, kGarden, kStaged}, "The level \"Levels/Sliced/Missing\" (index 0) does not load", "Garden"},
      {"another kind of asset", {kNotALevel, kThreeParts}, "The level \"Sounds/LevelSoundConfig_Garden\" (index 0) does not load", "ThreeParts"},
      {"a picture the loader refuses", {kRefusedPicture, kStaged}, "The level \"TestLevels/RefusedPicture\" (index 0) does not load", "Staged"},
      {"no level of the collection loads", {kMissing, kRefusedPicture}, "No level of the collection", ""},
      {"an empty collection", {}, "cannot be played either; there is no level to play", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRun();
    ASSERT_NO_FATAL_FAILURE(StartCycleWith(c.levels));
    Step(5);
    EXPECT_TRUE(log.Contains(c.logged));
    std::vector<nlohmann::json> started = kit->Analytics("trackLevelStarted");
    if (*c.played) {
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(started[0]["tag"], c.played);
      EXPECT_NE(Picture(), nullptr);
      // The cycle goes on from the level it could play.
      NextAndSettle();
      EXPECT_EQ(kit->Analytics("trackLevelStarted").size(), 2u);
    } else {
      EXPECT_TRUE(started.empty());
      EXPECT_EQ(bootstrap->ActiveLevel(), nullptr);
      EXPECT_EQ(Addressables::LoadedCount() - (Addressables::IsLoaded("Sounds/Configs/Background_1") ? 1 : 0), 0)
          << "nothing of the failed loads stays: " << Addressables::LoadedCount();
    }
  }
}

TEST_F(LevelSlots, ASecondCompletionDuringTheInterstitialIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(StartCycleWith({kThreeParts, kGarden, kStaged}));
  Player::CompleteRateUs();
  Seconds(1.0f);  // past the kit's cached answer
  PressNext();
  ASSERT_TRUE(bootstrap->Advancing()) << "the menu interstitial is open";
  PressNext();
  EXPECT_TRUE(log.Contains("the level is already being advanced; this completion is ignored"));
  EXPECT_EQ(Player::Level(), 1);
  Step(10);
  EXPECT_FALSE(bootstrap->Advancing());
  EXPECT_EQ(StartedNumbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(AddressOf(bootstrap->ActiveLevel()), kGarden);
}

}  // namespace
