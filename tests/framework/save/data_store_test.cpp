/*
 * Exercises the two stores behind Data: small values kept as JSON text in the preferences, and
 * records kept as one JSON file per key in the FileData folder. They treat bad content
 * differently. A preference that does not parse reads as the default with a warning, while a
 * record file that does not parse throws ReadError. Each test gets its own data folder and
 * captured log from the fixture, and many of them check the exact message as well as the value.
 */
#include "framework/save/data.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/preferences.hpp"
#include "tests/framework/support/storage_fixture.hpp"

namespace {

using Quelvar::Core::Ui::Data;

// The in-class defaults matter, because they are what a caller sees for a missing file or a member
// absent from the stored text.
struct Progress {
  int _level = 0;
  bool _tutorial = false;
  bool _rateUs = false;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("_level", _level);
    v.Field("_tutorial", _tutorial);
    v.Field("_rateUs", _rateUs);
  }
};

class DataStore : public frameworktest::StorageFixture {};

TEST_F(DataStore, PreferenceValuesRoundTripAsTheirJsonText) {
  Data::Save(5, "Level");
  EXPECT_EQ(engine::Preferences::GetString("Level"), "5");
  EXPECT_EQ(Data::Get<int>("Level"), 5);

  Data::Save(true, "Setting_2");
  EXPECT_EQ(engine::Preferences::GetString("Setting_2"), "true");
  EXPECT_TRUE(Data::Get<bool>("Setting_2"));

  Data::Save(std::vector<int>{3, -1}, "Queue");
  // Lists are written indented by two spaces with one element per line, so the stored text is
  // compared with its line breaks.
  EXPECT_EQ(engine::Preferences::GetString("Queue"), "[\n  3,\n  -1\n]");
  EXPECT_EQ(Data::Get<std::vector<int>>("Queue"), (std::vector<int>{3, -1}));

  EXPECT_TRUE(Data::Exist("Level"));
  EXPECT_FALSE(Data::Exist("Nothing"));
  // Also covers the Exist call on an unknown key, which must answer without a warning.
  EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(DataStore, MissingKeyWarnsAndGivesTheDefault) {
  EXPECT_EQ(Data::Get<int>("Never"), 0);
  EXPECT_FALSE(Data::Get<bool>("Never"));
  EXPECT_TRUE(Data::Get<std::vector<int>>("Never").empty());
  // Three reads give exactly three entries, so a missing key logs its warning and nothing else.
  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries()[0].message, "QuelvarLog Warning  : No exist data with key Never");
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
}

TEST_F(DataStore, StoredTextThatDoesNotParseCountsAsMissing) {
  struct Case {
    const char* stored;
    bool logsParseError;
  };
  // "1.5", "{}" and a quoted text are valid JSON, but fit neither int nor bool, so they log an
  // error like broken text does. An empty string and null count as missing without an error.
  const Case cases[] = {{"abc", true}, {"[1,", true}, {"\"text\"", true}, {"1.5", true}, {"{}", true}, {"", false}, {"null", false}};
  for (const Case& c : cases) {
    engine::Preferences::SetString("CompleteSoundIndex", c.stored);
    engine::Preferences::SetString("Setting_2", c.stored);
    // Clearing after the writes and before the reads makes the counts below belong to this case
    // alone.
    log.Sink().Clear();
    EXPECT_EQ(Data::Get<int>("CompleteSoundIndex"), 0) << c.stored;
    EXPECT_FALSE(Data::Get<bool>("Setting_2")) << c.stored;
    EXPECT_EQ(log.Count("QuelvarLog Warning  : No exist data with key CompleteSoundIndex"), 1) << c.stored;
    EXPECT_EQ(log.Count("QuelvarLog Warning  : No exist data with key Setting_2"), 1) << c.stored;
    // Two reads of unusable text, one per key, give two errors.
    EXPECT_EQ(log.Errors(), c.logsParseError ? 2 : 0) << c.stored;
  }
}

TEST_F(DataStore, RecordFileHasTheExactLayoutAndBytes) {
  // The folder does not exist until the first save creates it.
  EXPECT_FALSE(Exists("FileData"));
  Progress p;
  p._level = 3;
  p._tutorial = true;
  EXPECT_TRUE(Data::SaveToFile(p, "Player"));
  EXPECT_EQ(Data::FileDataPath(), Dir() + "/FileData/");
  // Members appear in VisitFields order, and no line break follows the closing brace.
  EXPECT_EQ(Read("FileData/Player.json"), "{\n  \"_level\": 3,\n  \"_tutorial\": true,\n  \"_rateUs\": false\n}");
  EXPECT_TRUE(Data::ExistOnDisk("Player"));
  Progress back = Data::LoadFromFile<Progress>("Player");
  EXPECT_EQ(back._level, 3);
  EXPECT_TRUE(back._tutorial);
  EXPECT_FALSE(back._rateUs);
}

TEST_F(DataStore, KeyNamesTheFileUnchangedWithJsonAppended) {
  // The dot in the key must not be taken for an extension: ".json" is added after "v2" and does
  // not replace it.
  EXPECT_TRUE(Data::SaveToFile(7, "My Key.v2"));
  EXPECT_EQ(Read("FileData/My Key.v2.json"), "7");
  EXPECT_EQ(Data::LoadFromFile<int>("My Key.v2"), 7);
}

TEST_F(DataStore, MissingFileWarnsWithKeyAndFolder) {
  EXPECT_FALSE(Data::ExistOnDisk("Settings"));
  Progress p = Data::LoadFromFile<Progress>("Settings");
  EXPECT_EQ(p._level, 0);
  // ExistOnDisk was asked first, so a single entry shows that it stays silent and only the load
  // warns.
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "QuelvarLog Warning  : File not found with name : Settings on path : " + Dir() + "/FileData/");
}

TEST_F(DataStore, UnreadableRecordReachesTheOwnerAsReadError) {
  // 2000 balanced brackets, in the place of a number, check that deep nesting ends in the same
  // exception and does not exhaust the stack.
  const std::string nested = "{\"_level\": " + std::string(2000, '[') + std::string(2000, ']') + "}";
  for (const std::string& text : {std::string("{\"_level\": \"three\"}"), std::string("not json"), std::string("null"),
                                  std::string(), nested}) {
    Write("FileData/Player.json", text);
    EXPECT_THROW(Data::LoadFromFile<Progress>("Player"), Data::ReadError) << text;
  }
}

TEST_F(DataStore, MissingAndUnknownMembersOfAnOlderRecordAreTolerated) {
  // _tutorial is absent and keeps its default; _old has no matching member and is skipped.
  Write("FileData/Player.json", "{\"_level\": 4, \"_old\": 1}");
  Progress p = Data::LoadFromFile<Progress>("Player");
  EXPECT_EQ(p._level, 4);
  EXPECT_FALSE(p._tutorial);
}

TEST_F(DataStore, AKillDuringTheWriteLeavesTheOldRecord) {
  Progress p;
  p._level = 1;
  ASSERT_TRUE(Data::SaveToFile(p, "Player"));
  const std::string before = Read("FileData/Player.json");
  // The hook runs when the new content is ready but has not yet replaced the file. Returning false
  // abandons the write there, so the save reports failure and the old bytes stay.
  engine::Files::SetBeforeReplaceHook([](const std::string&) { return false; });  // dies before the rename
  p._level = 2;
  EXPECT_FALSE(Data::SaveToFile(p, "Player"));
  engine::Files::SetBeforeReplaceHook({});
  EXPECT_EQ(Read("FileData/Player.json"), before);
  EXPECT_EQ(Data::LoadFromFile<Progress>("Player")._level, 1);
}

TEST_F(DataStore, KeysThatCouldLeaveTheFolderAreRefused) {
  // A NUL ends the file name early: "Player\0x" would be the file of "Player".
  ASSERT_TRUE(Data::SaveToFile(1, "Player"));
  using namespace std::string_literals;
  // The s suffix keeps the characters behind an embedded NUL; a plain literal converted to
  // std::string would stop at it and test the valid key "Player" instead.
  for (const std::string& key : {"../escape"s, "a/b"s, "a\\b"s, ""s, "Player\0x"s, "Player\n"s, "\x1b[2J"s, "Del\x7f"s}) {
    log.Sink().Clear();
    EXPECT_FALSE(Data::SaveToFile(1, key)) << key;
    EXPECT_FALSE(Data::ExistOnDisk(key)) << key;
    // A refused key gives the default and an error in the log, not a ReadError.
    EXPECT_EQ(Data::LoadFromFile<int>(key), 0) << key;
    EXPECT_GE(log.Errors(), 1) << key;
  }
  // Seen from FileData, "../escape" would land one level up, directly in the data folder.
  EXPECT_FALSE(Exists("escape.json"));
  EXPECT_EQ(Data::LoadFromFile<int>("Player"), 1);
  log.Sink().Clear();
  EXPECT_FALSE(Data::SaveToFile(2, "Player\0x"s));
  // Control characters are logged as escapes, so the NUL shows up as \x00 followed by the ordinary
  // x.
  EXPECT_TRUE(log.Contains("The key \"Player\\x00x\" cannot name a record file"));
}

TEST_F(DataStore, AsyncWriteCompletesWithTheFileWritten) {
  engine::Task<void> task = Data::WriteToFileAsync<int>("Async", 9);
  // The task has already finished when the call returns, with no frame run in between. A bad key
  // comes back as a faulted task, not as an exception at the call.
  EXPECT_EQ(task.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(Read("FileData/Async.json"), "9");
  engine::Task<void> refused = Data::WriteToFileAsync<int>("../x", 9);
  EXPECT_EQ(refused.Status(), engine::TaskStatus::Faulted);
}

TEST_F(DataStore, ValuesSurviveARestartOnceThePreferenceStoreIsSaved) {
  Data::Save(12, "BackgroundMusicIndex");
  ASSERT_TRUE(engine::Preferences::Save());
  // The new world shares only the data folder with the old one, so the value has to come from
  // disk.
  StartWorld();
  EXPECT_EQ(Data::Get<int>("BackgroundMusicIndex"), 12);
}

}  // namespace
