/*
 * Tests the player and settings records, which are kept as JSON files, with loose copies of the
 * player's level and tutorial flag in the preference store. Most tests write a file or
 * preferences, run Init and compare the values in memory with what is then on disk. Init also
 * repairs: the tutorial flag follows the level, negative levels become 0, and a file that does not
 * read is moved to a .corrupt name. A broken player record is rebuilt from the loose copies, a
 * broken settings record from defaults. Changes made after Init are expected on disk at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/preferences.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "native/android/android_device.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "tests/shell/support/shell_fixture.hpp"

namespace {

using Game::Data::Player;
using Game::Data::Settings;
using Quelvar::Core::Ui::CoreUiEvents;

constexpr const char* kPlayerFile = "FileData/Player.json";
constexpr const char* kSettingsFile = "FileData/Settings.json";

class Records : public shelltest::ShellFixture {};

TEST_F(Records, AFreshInstallStartsFromTheDefaultsAndWritesBothFiles) {
  // Set before Restart so that the restarted application reports it; the version in the other
  // tests is 1.0.0.
  version_ = "2.3.4";
  Restart();
  Player::Init();
  Settings::Init();

  EXPECT_EQ(Player::Level(), 0);
  EXPECT_FALSE(Player::TutorialCompleted());
  EXPECT_FALSE(Player::RateUs());
  // The whole object is compared, so an added or missing member fails too.
  EXPECT_EQ(ReadJson(kPlayerFile), (nlohmann::json{{"_level", 0}, {"_tutorial", false}, {"_rateUs", false}}));

  EXPECT_TRUE(Settings::Sound());
  EXPECT_TRUE(Settings::Music());
  // Vibration is the one of these switches that starts off.
  EXPECT_FALSE(Settings::Vibration());
  EXPECT_TRUE(Settings::BackgroundsActive());
  EXPECT_FALSE(Settings::MuteAudio());
  EXPECT_EQ(Settings::Version(), "2.3.4");
  EXPECT_EQ(Settings::PreviousVersion(), "");
  nlohmann::json settings = ReadJson(kSettingsFile);
  EXPECT_EQ(settings["_version"], "2.3.4");
  EXPECT_EQ(settings["_sound"], true);
  EXPECT_EQ(settings["_vibration"], false);
  // Indented: the records install the indented JSON defaults for everything written after them.
  EXPECT_NE(Read(kPlayerFile).find("\n  \"_level\""), std::string::npos) << Read(kPlayerFile);
}

TEST_F(Records, AtEachStartTheTutorialFollowsTheLevel) {
  struct Case {
    int level;
    bool tutorialSaved;
    bool tutorialAfter;
    const char* looseCopyAfter;  // "Tutorial" in the preference store; "" when not written
  };
  // The saved flag has no say: level 0 gives false and any higher level true, whichever was
  // stored. Only the reset at level 0 also writes the loose copy.
  const std::vector<Case> cases = {
      {0, true, false, "false"},  // the first level always gets the tutorial again
      {0, false, false, "false"},
      {1, false, true, ""},  // past the first level it counts as done
      {4, true, true, ""},
  };
  for (const Case& c : cases) {
    Restart();
    // The last two cases expect no Tutorial entry, so the one written by the first two has to go.
    engine::Preferences::DeleteAll();
    // The rate-us flag is saved as true, away from its default, to show that correcting the
    // tutorial leaves it alone.
    Write(kPlayerFile, nlohmann::json{{"_level", c.level}, {"_tutorial", c.tutorialSaved}, {"_rateUs", true}}.dump());
    Player::Init();
    SCOPED_TRACE("level " + std::to_string(c.level) + " tutorial " + (c.tutorialSaved ? "done" : "not done"));
    EXPECT_EQ(Player::Level(), c.level);
    EXPECT_EQ(Player::TutorialCompleted(), c.tutorialAfter);
    EXPECT_TRUE(Player::RateUs());
    EXPECT_EQ(engine::Preferences::GetString("Tutorial"), c.looseCopyAfter);
  }
}

TEST_F(Records, ABrokenPlayerFileIsSetAsideAndTheRecordRebuiltFromTheLooseCopies) {
  // Some of these are not JSON at all; others are valid JSON of the wrong shape or with a wrongly
  // typed member. Both kinds take the same path.
  const std::vector<std::pair<const char*, std::string>> forms = {
      {"empty", ""},
      {"truncated", "{\"_level\": 3, \"_tut"},
      {"not JSON", "level three"},
      {"wrongly typed", "{\"_level\": \"three\", \"_tutorial\": true}"},
      {"not a record", "[1, 2]"},
      {"null", "null"},
  };
  for (const auto& [name, text] : forms) {
    SCOPED_TRACE(name);
    Restart();
    // Removes the copy left by the form before, so the one read below was made in this round.
    Remove(std::string(kPlayerFile) + ".corrupt");
    engine::Preferences::SetString("Level", "7");
    engine::Preferences::SetString("Tutorial", "true");
    Write(kPlayerFile, text);
    const std::string brokenLine = "The record file " + Dir() + "/FileData/Player.json is broken";
    // The log runs on over the forms, so the check is for one more line than before.
    const int brokenBefore = log.Count(brokenLine);

    Player::Init();

    // Level and tutorial come from the loose copies set above; the rate-us flag has none here and
    // returns to its default.
    EXPECT_EQ(Player::Level(), 7);
    EXPECT_TRUE(Player::TutorialCompleted());
    EXPECT_FALSE(Player::RateUs());
    EXPECT_EQ(log.Count(brokenLine), brokenBefore + 1) << "one error naming the file";
    // Set aside whole, and nothing written in its place until the record is next saved.
    EXPECT_EQ(Read(std::string(kPlayerFile) + ".corrupt"), text);
    EXPECT_FALSE(Exists(kPlayerFile));
    // The first save after the repair takes the level from 7 to 8 and creates the file again,
    // without touching the copy set aside.
    Player::IncrementLevel();
    EXPECT_EQ(ReadJson(kPlayerFile)["_level"], 8);
    EXPECT_EQ(Read(std::string(kPlayerFile) + ".corrupt"), text);
  }
}

TEST_F(Records, ANegativeLevelReadsAsTheFirstWithAWarning) {
  Write(kPlayerFile, R"({"_level": -3, "_tutorial": true, "_rateUs": false})");
  Player::Init();
  EXPECT_EQ(Player::Level(), 0);
  // The level is corrected first and the tutorial follows it, so the saved true is dropped.
  EXPECT_FALSE(Player::TutorialCompleted()) << "level 0 gets the tutorial again";
  EXPECT_TRUE(log.Contains("negative"));

  Restart();
  // The same rule holds on the other path: an unreadable file sends Init to the loose copy, and
  // its -2 also becomes 0.
  Write(kPlayerFile, "broken");
  engine::Preferences::SetString("Level", "-2");
  Player::Init();
  EXPECT_EQ(Player::Level(), 0);
}

TEST_F(Records, EachChangeWritesWhatTheSaveTableSays) {
  Player::Init();
  Settings::Init();
  int rateUsRaised = 0;
  Player::RateUsShowed.Add([&] { ++rateUsRaised; });

  struct Case {
    const char* name;
    std::function<void()> change;
    nlohmann::json playerFile;
    const char* level;     // loose copy afterwards, "" when never written
    const char* tutorial;  // likewise
  };
  // The cases build on one another: each starts from the record the one before it left, so their
  // order matters. Setting the level to 5 leaves the loose copy at 0, and clearing resets the file
  // but leaves the loose tutorial copy at true. A broken file after either would be rebuilt from
  // those older copies.
  const std::vector<Case> cases = {
      {"level up", [] { Player::IncrementLevel(); }, {{"_level", 1}, {"_tutorial", false}, {"_rateUs", false}}, "1", ""},
      {"tutorial done", [] { Player::CompleteTutorial(); }, {{"_level", 1}, {"_tutorial", true}, {"_rateUs", false}}, "1", "true"},
      {"rate-us done", [] { Player::CompleteRateUs(); }, {{"_level", 1}, {"_tutorial", true}, {"_rateUs", true}}, "1", "true"},
      {"level down", [] { Player::DecrementLevel(); }, {{"_level", 0}, {"_tutorial", true}, {"_rateUs", true}}, "0", "true"},
      {"set level (no loose copy)", [] { Player::SetLevel(5); }, {{"_level", 5}, {"_tutorial", true}, {"_rateUs", true}}, "0", "true"},
      {"clear", [] { Player::Clear(); }, {{"_level", 0}, {"_tutorial", false}, {"_rateUs", false}}, "0", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    // On disk at once, the preference store flushed with the record.
    EXPECT_EQ(ReadJson(kPlayerFile), c.playerFile);
    // Read from disk rather than from memory; a missing key gives the empty string, which is how
    // the table writes "never written".
    nlohmann::json prefs = SavedPreferences();
    EXPECT_EQ(prefs.value("Level", ""), c.level);
    EXPECT_EQ(prefs.value("Tutorial", ""), c.tutorial);
  }
  // One notice over all six changes: the event belongs to completing the rate-us step, and
  // clearing the record does not raise it again.
  EXPECT_EQ(rateUsRaised, 1);
}

TEST_F(Records, TheTogglesChangeTheSettingsRecordAndSaveAtOnce) {
  // Haptics can be switched on only where a vibrator is present, so the device has to exist before
  // the first toggle.
  native::AndroidDevice device;
  Settings::Init();
  struct Case {
    int code;
    bool state;
    const char* member;
    bool haptics;  // the haptics switch afterwards
  };
  // Code 0 is sound, 1 is music and 2 is vibration. The haptics column changes only with code 2
  // and keeps its value through the others.
  const std::vector<Case> cases = {
      {2, true, "_vibration", true}, {0, false, "_sound", true}, {1, false, "_music", true},
      {2, false, "_vibration", false}, {0, true, "_sound", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.state ? " on" : " off"));
    CoreUiEvents::ChangeSettingsState(c.code, c.state);
    EXPECT_EQ(ReadJson(kSettingsFile)[c.member], c.state);
    EXPECT_EQ(Quivra::VibroManager::IsActive(), c.haptics);
  }
  EXPECT_FALSE(Settings::Music());
  EXPECT_TRUE(Settings::Sound());

  // An unknown code is logged and the record saved unchanged.
  Remove(kSettingsFile);
  CoreUiEvents::ChangeSettingsState(5, true);
  EXPECT_TRUE(log.Contains("QuelvarLog Error Settings exception : parameter : 5"));
  nlohmann::json saved = ReadJson(kSettingsFile);
  EXPECT_EQ(saved["_sound"], true);
  EXPECT_EQ(saved["_music"], false);
  EXPECT_EQ(saved["_vibration"], false);

  // Start-up again: still one subscription.
  Settings::Init();
  // The file is removed once more and the second Init must not have disturbed the toggles: music,
  // switched off earlier, comes back on.
  Remove(kSettingsFile);
  int heard = 0;
  CoreUiEvents::OnSettingsChanged.Add([&](int, bool) { ++heard; });
  CoreUiEvents::ChangeSettingsState(1, true);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(Settings::Music());
}

// Unlike the player record, which stays without a file until its next save, the settings file is
// written again during Init.
TEST_F(Records, ABrokenSettingsFileIsSetAsideAndReplacedByTheDefaults) {
  // The last text is valid JSON with a number where a true or false belongs; it counts as broken
  // like the rest.
  for (const std::string text : {"", "{\"_sound\": fal", "[]", "{\"_sound\": 3}"}) {
    SCOPED_TRACE(text);
    Restart();
    Remove(std::string(kSettingsFile) + ".corrupt");
    Write(kSettingsFile, text);
    Settings::Init();
    EXPECT_TRUE(Settings::Sound());
    EXPECT_EQ(Read(std::string(kSettingsFile) + ".corrupt"), text);
    EXPECT_TRUE(log.Contains(Dir() + "/FileData/Settings.json"));
    EXPECT_EQ(ReadJson(kSettingsFile)["_sound"], true) << "the default record is saved at once";
  }
}

TEST_F(Records, OlderAndNewerFilesKeepTheDefaultsOfMissingMembersAndIgnoreUnknownOnes) {
  // Init keeps the file's version 0.9 instead of replacing it with the running one; that is left
  // to UpdateVersion.
  Write(kSettingsFile, R"({"_version": "0.9", "_music": false, "_futureMember": 12})");
  Write(kPlayerFile, R"({"_level": 2, "_shinyNewFlag": true})");
  Settings::Init();
  Player::Init();
  EXPECT_EQ(Settings::Version(), "0.9");
  EXPECT_FALSE(Settings::Music());
  EXPECT_TRUE(Settings::Sound());
  EXPECT_TRUE(Settings::BackgroundsActive());
  EXPECT_EQ(Player::Level(), 2);
  // The file has no tutorial member, but level 2 is past the first level, so the flag becomes
  // true.
  EXPECT_TRUE(Player::TutorialCompleted());
  EXPECT_FALSE(Player::RateUs());
  // Missing and unknown members do not make a file broken, so nothing is set aside.
  EXPECT_FALSE(Exists(std::string(kSettingsFile) + ".corrupt"));
}

TEST_F(Records, AVersionChangeKeepsThePreviousVersion) {
  Write(kSettingsFile, R"({"_version": "0.9"})");
  Settings::Init();
  // Moves 0.9 to the previous version and takes the running 1.0.0 as current.
  Settings::UpdateVersion();
  EXPECT_EQ(Settings::Version(), "1.0.0");
  EXPECT_EQ(Settings::PreviousVersion(), "0.9");
  EXPECT_EQ(ReadJson(kSettingsFile)["_previousVersion"], "0.9");
  // Empties the previous version and saves, so the next start no longer sees a version change.
  Settings::DoneUpdateVersionSettings();
  EXPECT_EQ(ReadJson(kSettingsFile)["_previousVersion"], "");
}

}  // namespace
