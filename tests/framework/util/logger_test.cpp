/*
 * Checks the text that Logger writes to the engine log and the conditions under which it writes at
 * all. The log level is static and outlives a test, while the kind of build comes from the options
 * of the world alive during the call. Tests therefore make a world first, then start a capture,
 * log, and inspect the captured entries.
 */
#include "framework/util/logger.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace {

using Quelvar::Core::Ui::Logger;
using Quelvar::Core::Ui::LogLevel;

class LoggerTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so a level set in one test does not carry over
  // into the next.
  void TearDown() override { Logger::SetLogLevel(LogLevel::Log); }
};

engine::World MakeWorld(bool development) {
  engine::WorldOptions options;
  options.app.developmentBuild = development;
  // The unnamed result is built directly in the caller's variable, so no World is copied or moved.
  return engine::World(options);
}

TEST_F(LoggerTest, WritesEachLevelWithItsPrefixTitleAndMessage) {
  engine::WorldOptions options;
  engine::World world(options);
  struct Case {
    // A default argument does not apply through a function pointer, so the table passes the empty
    // title explicitly.
    void (*write)(std::string_view, std::string_view);
    engine::LogLevel level;
    const char* title;
    const char* expected;
  };
  const Case cases[] = {
      {&Logger::Message, engine::LogLevel::Info, "", "QuelvarLog Message  : text"},
      {&Logger::Warning, engine::LogLevel::Warning, "", "QuelvarLog Warning  : text"},
      {&Logger::Error, engine::LogLevel::Error, "", "QuelvarLog Error  : text"},
      {&Logger::Error, engine::LogLevel::Error, "Settings exception", "QuelvarLog Error Settings exception : text"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so the count of one belongs to this write.
    engine::ScopedLogCapture capture;
    c.write("text", c.title);
    auto entries = capture.Entries();
    // Stops here on a wrong count, because entries[0] would be out of range on an empty list.
    ASSERT_EQ(entries.size(), 1u) << c.expected;
    EXPECT_EQ(entries[0].message, c.expected);
    EXPECT_EQ(entries[0].level, c.level) << c.expected;
  }
}

TEST_F(LoggerTest, WarningWithoutTitleShowsTwoBlanksBeforeTheColon) {
  engine::World world;
  engine::ScopedLogCapture capture;
  Logger::Warning("No exist data with key Level");
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].message, "QuelvarLog Warning  : No exist data with key Level");
}

TEST_F(LoggerTest, LevelGateInReleaseAndDevelopmentBuilds) {
  struct Case {
    bool development;
    LogLevel level;
    bool writes;
  };
  // In a release build Disabled silences the logger; a development build writes even then. A row
  // expects either the three messages or none.
  const Case cases[] = {
      {false, LogLevel::Log, true},      {false, LogLevel::FullLog, true}, {false, LogLevel::Disabled, false},
      {true, LogLevel::Disabled, true},  {true, LogLevel::Log, true},
  };
  for (const Case& c : cases) {
    engine::World world = MakeWorld(c.development);
    Logger::SetLogLevel(c.level);
    engine::ScopedLogCapture capture;
    Logger::Message("m");
    Logger::Warning("w");
    Logger::Error("e");
    EXPECT_EQ(capture.Entries().size(), c.writes ? 3u : 0u)
        << "development " << c.development << " level " << static_cast<int>(c.level);
    EXPECT_EQ(Logger::CanShowMessage(), c.writes);
  }
}

}  // namespace
