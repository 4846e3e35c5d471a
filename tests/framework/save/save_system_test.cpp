/*
 * Saves records in the binary format to a .quelvar file in the persistent data folder and loads
 * them back. Failures of any tested kind, whether a missing file, a cut file or a refused name,
 * give an empty result and a logged error instead of an exception. The record type has to be
 * registered first, which the fixture does before each test.
 */
#include "framework/save/save_system.hpp"

#include <gtest/gtest.h>

#include "framework/save/binary_record_registry.hpp"
#include "tests/framework/support/storage_fixture.hpp"

namespace {

using Quelvar::Core::BinaryRecordRegistry;
using Quelvar::Core::SaveSystem;

struct Record {
  int m_level = 0;
  std::string m_name;
  std::vector<float> m_times;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("m_level", m_level);
    v.Field("m_name", m_name);
    v.Field("m_times", m_times);
  }
  bool operator==(const Record&) const = default;
};

// The storage fixture's constructor and destructor enclose these, so the world and folder exist
// before the record is registered and outlast the clearing. Clearing matters because the registry
// outlives a single test.
class BinarySave : public frameworktest::StorageFixture {
 protected:
  BinarySave() { BinaryRecordRegistry::Register<Record>("Game.Record", "Game"); }
  ~BinarySave() override { BinaryRecordRegistry::Clear(); }
};

TEST_F(BinarySave, SaveThenLoadGivesAnEqualRecord) {
  // Both times are exact in binary, so the comparison needs no tolerance.
  Record r{12, "slot", {0.5f, 1.25f}};
  ASSERT_TRUE(SaveSystem<Record>::SaveData(r, "progress"));
  EXPECT_TRUE(Exists("progress.quelvar"));
  auto back = SaveSystem<Record>::LoadData("progress");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, r);
}

TEST_F(BinarySave, MissingFileLogsThePathAndGivesNone) {
  EXPECT_FALSE(SaveSystem<Record>::LoadData("never").has_value());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "!!!!!!!!!!! no file found by path: " + Dir() + "/never.quelvar !!!!!!!!!!!!!!!!");
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
}

TEST_F(BinarySave, TruncatedFileGivesNone) {
  Record r{1, "x", {1.0f}};
  ASSERT_TRUE(SaveSystem<Record>::SaveData(r, "cut"));
  std::string bytes = Read("cut.quelvar");
  // Keeps the first half of a file that was really written, so the header is valid and the data
  // stops early.
  Write("cut.quelvar", bytes.substr(0, bytes.size() / 2));
  log.Sink().Clear();
  EXPECT_FALSE(SaveSystem<Record>::LoadData("cut").has_value());
  // Only the start of the message is fixed; the reader's own reason follows the colon.
  EXPECT_TRUE(log.Contains("Binary save: cannot read the saved Game.Record: "));
}

TEST_F(BinarySave, NamesThatCouldLeaveTheFolderAreRefused) {
  Record r;
  using namespace std::string_literals;
  for (const std::string& name : {"../outside"s, "Game\0other"s, "Game\r"s}) {
    log.Sink().Clear();
    EXPECT_FALSE(SaveSystem<Record>::SaveData(r, name));
    EXPECT_FALSE(SaveSystem<Record>::LoadData(name).has_value());
    // Saving and loading must each refuse the name, hence two messages.
    EXPECT_EQ(log.Count("cannot name a save file"), 2);
  }
  // A name cut at its NUL would have produced this file.
  EXPECT_FALSE(Exists("Game.quelvar"));
  // The log is cleared at the start of each pass, so it still holds the messages for the last
  // name, whose carriage return is written as \x0D.
  EXPECT_TRUE(log.Contains("the name \"Game\\x0D\" cannot name a save file"));
}

}  // namespace
