// The preference store: kinds of values, explicit saves that reach the file atomically, flushing on
// quit, and a corrupt file set aside for an empty store.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/preferences.hpp"
#include "support/temp_dir.hpp"

using engine::Files;
using engine::Preferences;
using engine::PreferenceStore;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // Two tests here depend on Files' static hook or on its absence, so it is cleared however a test
  // ends.
  ~PreferencesTest() override { Files::SetBeforeReplaceHook(nullptr); }
  // Every world built from these options uses the same folder, so a second world in one test
  // stands for the next run of the program.
  engine::WorldOptions Options() {
    engine::WorldOptions o;
    o.app.persistentDataPath = dir.Path();
    return o;
  }
  std::string File() const { return dir / PreferenceStore::kFileName; }
  enginetest::TempDir dir;
  engine::ScopedLogCapture log;
};

TEST_F(PreferencesTest, KeepsTextIntsAndFloatsUnderTheirKeys) {
  engine::World world(Options());
  Preferences::SetString("Level_queue_indexing", "[\n  -1,\n  0\n]");
  Preferences::SetInt("Level", 12);
  // 0.1 has no exact binary form, so the exact comparison below also shows that the value is not
  // rounded on its way through the store.
  Preferences::SetFloat("Volume", 0.1f);
  EXPECT_TRUE(Preferences::HasKey("Level"));
  EXPECT_EQ(Preferences::GetString("Level_queue_indexing"), "[\n  -1,\n  0\n]");
  EXPECT_EQ(Preferences::GetInt("Level"), 12);
  EXPECT_EQ(Preferences::GetFloat("Volume"), 0.1f);
  // Another kind of value, or none, answers the default.
  EXPECT_EQ(Preferences::GetInt("Volume", -1), -1);
  EXPECT_EQ(Preferences::GetString("Level", "none"), "none");
  EXPECT_EQ(Preferences::GetFloat("Missing", 2.5f), 2.5f);
  EXPECT_FALSE(Preferences::HasKey("Missing"));
  // A key takes the kind of its last value.
  Preferences::SetString("Level", "twelve");
  // The text replaced the int 12 under this key, so an int read falls back to its default instead
  // of finding the old number.
  EXPECT_EQ(Preferences::GetInt("Level", -1), -1);
  Preferences::DeleteKey("Level");
  EXPECT_FALSE(Preferences::HasKey("Level"));
  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("Volume"));
  // A value that is not finite is refused with a warning and leaves no key behind. The count of 1
  // covers the whole test, so the reads of a wrong kind above logged no warning.
  Preferences::SetFloat("Bad", std::numeric_limits<float>::infinity());
  EXPECT_FALSE(Preferences::HasKey("Bad"));
  EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(PreferencesTest, SavedValuesComeBackInTheNextRun) {
  {
    // The inner scope destroys the first world before the second is made, so what is read
    // afterwards must have come from the file.
    engine::World world(Options());
    Preferences::SetInt("Level", 4);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    Preferences::SetInt("Negative", -2147483647 - 1);
    // A whole number is the hard case for a float: written as plain 2 it would come back as an
    // int, and GetFloat would answer its default.
    Preferences::SetFloat("Whole", 2.0f);
    Preferences::SetFloat("Small", 1e-7f);
    Preferences::SetString("Setting_0", "true");
    Preferences::SetString("Unicode", "caf\u00e9 \"quoted\"");
    ASSERT_TRUE(Preferences::Save());
  }
  engine::World world(Options());
  EXPECT_EQ(Preferences::GetInt("Level"), 4);
  EXPECT_EQ(Preferences::GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(Preferences::GetFloat("Whole", -1.0f), 2.0f);  // still a float, not an int
  EXPECT_EQ(Preferences::GetInt("Whole", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("Small"), 1e-7f);
  EXPECT_EQ(Preferences::GetString("Setting_0"), "true");
  EXPECT_EQ(Preferences::GetString("Unicode"), "caf\u00e9 \"quoted\"");
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(PreferencesTest, QuittingFlushesAndAKillBeforeASaveLosesOnlyTheUnsaved) {
  {
    engine::World world(Options());
    Preferences::SetInt("Level", 1);
    world.SendQuit();
    // The file is looked for while the world is still alive, so it was the quit that wrote it and
    // not the world's destruction.
    EXPECT_TRUE(Files::Exists(File()));
  }
  {
    engine::World world(Options());
    EXPECT_EQ(Preferences::GetInt("Level"), 1);
    Preferences::SetInt("Level", 2);
    // The process is killed in the middle of the next save: the old store stays whole.
    Files::SetBeforeReplaceHook([](const std::string&) { return false; });
    EXPECT_FALSE(Preferences::Save());
    // A separate store opened on the same folder reads what is on disk, which is still 1, while
    // the world's own store already holds 2 in memory.
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("Level"), 1);
    Files::SetBeforeReplaceHook(nullptr);
    // The world then ends normally: the store writes its unsaved changes as it goes.
  }
  engine::World world(Options());
  // The failed save must leave the change marked as unsaved, or the final write would have nothing
  // to do and 1 would come back.
  EXPECT_EQ(Preferences::GetInt("Level"), 2);
  EXPECT_EQ(log.Errors(), 0);
}

struct CorruptFile {
  const char* name;
  std::string content;
  const char* reason;
};

// Depth 2, for example, gives {"a":{"a":1}}: well-formed JSON whose only trouble is its depth.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

// Joins the fixture's folder and log with a parameter, so each case starts from its own fresh
// folder.
class CorruptFileTable : public PreferencesTest, public ::testing::WithParamInterface<CorruptFile> {};

TEST_P(CorruptFileTable, IsSetAsideForAnEmptyStore) {
  dir.Write(PreferenceStore::kFileName, GetParam().content);
  engine::World world(Options());
  // Several of the contents hold a readable "Level": 4 before the bad part. None of it may
  // survive, since one bad entry voids the whole file.
  EXPECT_FALSE(Preferences::HasKey("Level"));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("is corrupt")) << log.Entries().front().message;
  EXPECT_TRUE(log.Contains(GetParam().reason)) << log.Entries().front().message;
  EXPECT_EQ(dir.Read(std::string(PreferenceStore::kFileName) + ".corrupt"), GetParam().content);  // kept for a look
  Preferences::SetInt("Level", 3);
  ASSERT_TRUE(Preferences::Save());
  // Setting the file aside must not stop later saves: a new store reads back 3 from the file
  // written in its place.
  EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("Level"), 3);
}

// 4294967296 is 2 to the power of 32, which would become 0 if cut down to 32 bits; it has to be
// refused, not wrapped. The 5000 nested objects must end in a reported error and not in an
// exhausted stack.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTable,
                         ::testing::Values(CorruptFile{"Truncated", "{\"Level\": 4, \"Vol", "parse error"},
                                           CorruptFile{"NotAnObject", "[1, 2]", "does not hold an object"},
                                           CorruptFile{"ValueOfUnknownKind", "{\"Level\": 4, \"List\": [1]}", "\"List\" is neither"},
                                           CorruptFile{"IntTooLarge", "{\"Level\": 4294967296}", "\"Level\" is neither"},
                                           CorruptFile{"Garbage", "\x01\x02\xff", "parse error"},
                                           CorruptFile{"NestedTooDeep", NestedObjects(5000), "nesting too deep"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ASecondCorruptFileDoesNotReplaceTheFirstSetAside) {
  // Constructing a store is enough to read the file and set it aside, so the bare scopes in this
  // test need no further calls.
  dir.Write(PreferenceStore::kFileName, "first");
  { PreferenceStore store(dir.Path()); }
  dir.Write(PreferenceStore::kFileName, "second");
  { PreferenceStore store(dir.Path()); }
  EXPECT_EQ(dir.Read(std::string(PreferenceStore::kFileName) + ".corrupt"), "first");
  EXPECT_EQ(dir.Read(std::string(PreferenceStore::kFileName) + ".corrupt.1"), "second");
}

// The set-aside copies are bounded; when the bound is reached the oldest goes, the log says which,
// and no copy is ever replaced by another.
TEST_F(PreferencesTest, SetAsideFilesAreBoundedAndNeverOverwritten) {
  namespace fs = std::filesystem;
  const std::string base = std::string(PreferenceStore::kFileName) + ".corrupt";
  const auto now = fs::file_time_type::clock::now();
  std::vector<std::string> contents;
  for (int n = 0; n < PreferenceStore::kMaxSetAsideFiles; ++n) {
    // The first copy has no number, and the next ones are ".corrupt.1", ".corrupt.2" and so on.
    // The loop fills every name up to the bound, so the next corrupt file finds none free.
    std::string name = n == 0 ? base : base + "." + std::to_string(n);
    contents.push_back("broken " + std::to_string(n));
    // The file times are then set by hand: number 0 is 100 hours old, number 1 is 99, and number 3
    // is 1000. Choosing the lowest number instead of the oldest time would therefore remove the
    // wrong copy.
    dir.Write(name, contents.back());
    // ".corrupt.3" is the oldest, the others by their number.
    fs::last_write_time(dir / name, now - std::chrono::hours(n == 3 ? 1000 : 100 - n));
  }
  dir.Write(PreferenceStore::kFileName, "newest");
  { PreferenceStore store(dir.Path()); }
  // An ASSERT, because front() on an empty log would be undefined behaviour.
  ASSERT_EQ(log.Errors(), 1);
  const std::string message = log.Entries().front().message;
  EXPECT_NE(message.find("the oldest set-aside file, " + (dir / (base + ".3")) + ", was removed"), std::string::npos) << message;
  // The newest copy takes over the name that the removal has just freed.
  EXPECT_NE(message.find("set aside as " + (dir / (base + ".3"))), std::string::npos) << message;

  // The contents are compared without regard to order or file name. A multiset keeps duplicates,
  // so a copy written twice over another would show.
  std::multiset<std::string> found;
  for (const std::string& f : Files::ListFiles(dir.Path(), base + "*")) found.insert(dir.Read(fs::path(f).filename().string()));
  std::multiset<std::string> expected(contents.begin(), contents.end());
  expected.erase("broken 3");
  expected.insert("newest");
  EXPECT_EQ(found, expected);
}

// A world with default options has no data folder: values can be set and read, but both saves
// answer false, and together they log a single warning.
TEST_F(PreferencesTest, WithoutADataFolderTheStoreLivesInMemory) {
  engine::World world;
  Preferences::SetInt("Level", 5);
  EXPECT_EQ(Preferences::GetInt("Level"), 5);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(log.Warnings(), 1);
}

}  // namespace
