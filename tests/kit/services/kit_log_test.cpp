// The kit's own log: silent unless the remote configuration switched it on, its two tags, the master
// switch, the native debug console, and its switches read from native threads while they change.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "kit/managers/remote_config_manager.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using YorvoKitInternal::RemoteConfigManager;
using YorvoKitInternal::YorvoKitDebug;

namespace {

// Sets the static switches of YorvoKitDebug and reads back what arrives in the fixture's log_ and,
// in the console test, in the native library's recorded lines. No instance is passed around: the
// switches are shared by the tests' threads, and the first test counts on them being off at its
// start. Tests that expect output turn the log on first, either directly or through the remote
// configuration.
class KitLog : public kittest::KitFixture {};

TEST_F(KitLog, WritesNothingUntilSwitchedOn) {
  YorvoKitDebug::Log("a");
  YorvoKitDebug::LogWarning("b");
  YorvoKitDebug::LogError("c");
  YorvoKitDebug::LogFormat("{0}", "d");
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(KitLog, TagsEachLineAndWritesAtItsLevel) {
  YorvoKitDebug::SetDebugFlag(true);
  YorvoKitDebug::Log("plain");
  YorvoKitDebug::LogWarning("careful");
  YorvoKitDebug::LogError("broken");
  YorvoKitDebug::LogFormat("{0} of {1}", 3, "7");
  auto entries = log_.Entries();
  // Stops here on a wrong count, since the lines below index the entries.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].message, "[YorvoKit Tarnell]: plain");
  EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
  EXPECT_EQ(entries[1].message, "[YorvoKit Tarnell]: careful");
  EXPECT_EQ(entries[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(entries[2].message, "[YorvoKit Tarnell][Error]: broken");
  EXPECT_EQ(entries[2].level, engine::LogLevel::Error);
  // LogFormat fills its places by position, 3 and "7" giving "3 of 7", and adds no tag.
  EXPECT_EQ(entries[3].message, "3 of 7");
  EXPECT_EQ(YorvoKitDebug::Level(), YorvoKitDebug::LogLevel::Error);
}

TEST_F(KitLog, TheMasterSwitchSilencesEverything) {
  // The flag is on so that the silence can come from the master switch alone.
  YorvoKitDebug::SetDebugFlag(true);
  YorvoKitDebug::SetMasterOff(true);
  YorvoKitDebug::LogError("x");
  YorvoKitDebug::LogFormat("y");
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(KitLog, ABadFormatIsWrittenAsItStands) {
  YorvoKitDebug::SetDebugFlag(true);
  // The first place is valid and has its argument, but the lone brace spoils the format, so "{0}"
  // stays unfilled too.
  YorvoKitDebug::LogFormat("{0} and {", 1);
  EXPECT_EQ(log_.Count("{0} and {"), 1);
}

TEST_F(KitLog, LinesGoToTheNativeConsoleWhileRuntimeDebugIsOn) {
  InitAndWait();
  // Here the configuration text turns the log on; SetDebugFlag is not called.
  RemoteConfigManager::Instance().ConfigInitialized(R"({"runtime":{"debug":1}})");
  YorvoKitDebug::LogWarning("to the console");
  std::thread native([] { YorvoKitDebug::LogError("from a native thread"); });
  native.join();
  Step();
  auto lines = Library().ConsoleLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "warning: [YorvoKit Tarnell]: to the console"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "error: [YorvoKit Tarnell][Error]: from a native thread"),
            lines.end());
  // A console that fails is reported once, never looped through the log again.
  Library().Fail("debugConsoleLog", "console gone");
  // Counted after the lines above, so only "once more" can raise it. A failure sent back to the
  // console would show as a second call within the three frames.
  int before = Library().CountOf("debugConsoleLog");
  YorvoKitDebug::Log("once more");
  Step(3);
  EXPECT_EQ(Library().CountOf("debugConsoleLog"), before + 1);
  EXPECT_EQ(log_.Count("debugConsoleLog: console gone"), 1);
}

TEST_F(KitLog, SwitchesChangeWhileNativeThreadsLog) {
  std::atomic<bool> stop{false};
  std::thread native([&] {
    while (!stop) YorvoKitDebug::Log("native line");
  });
  for (int i = 0; i < 200; ++i) {
    YorvoKitDebug::SetDebugFlag(i % 2 == 0);
    YorvoKitDebug::SetMasterOff(i % 7 == 0);
  }
  stop = true;
  native.join();
  YorvoKitDebug::SetMasterOff(false);
  YorvoKitDebug::SetDebugFlag(false);
  // The thread is joined before this count, so no late line can change it.
  int before = log_.Count("native line");
  YorvoKitDebug::Log("native line");
  EXPECT_EQ(log_.Count("native line"), before);
}

}  // namespace
