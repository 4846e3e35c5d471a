// Kit start-up against the scriptable native library: the start-up message, the states the native
// thread reports and what each does on the main thread, the events at 6 and 7, Done being final, a
// second init, and the application key never reaching a log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/java_args.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/services/qv_frame_rate_service.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/services/qv_offerwall_reward_service.hpp"
#include "kit/services/qv_performance_service.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using engine::JavaArgs;
using YorvoKitInternal::EInitState;
using YorvoKitInternal::QVManager;

namespace {

class StartUp : public kittest::KitFixture {
 public:
  // A library that reports nothing by itself: the test emits each state.
  native::ScriptablePublisherLibrary& Quiet() {
    auto c = kittest::FastConfig();
    // This is the last state the simulated library reports by itself, so 0 means it reports none
    // and each test decides which states arrive and when.
    c.initLastState = 0;
    return Library(c);
  }
  // Sends one state and runs a frame, so callers can check the result at once. Tests that need to
  // look between arrival and drain call Emit and WaitIdle themselves.
  void Report(int n, float progress) {
    Library().Emit("onInitStateChanged", JavaArgs::Of(n, progress));
    Step();
  }
};

TEST_F(StartUp, SendsTheStartUpMessageAfterRegisteringTheReceiver) {
  auto& lib = Library();
  StartKit();
  // Taken without a Step in between, so both calls must already have been made when StartKit
  // returns.
  auto calls = lib.Calls();
  ASSERT_GE(calls.size(), 2u);
  // The receiver has to be registered first: initIfNeeded starts the reporting, and a state sent
  // before setCallback would have nowhere to go.
  EXPECT_EQ(calls[0].method, "setCallback");
  EXPECT_EQ(calls[1].method, "initIfNeeded");
  EXPECT_TRUE(lib.HasCallback());
  // The whole message is compared as one text, so key order and spacing count too. A new field or
  // a changed default has to be entered here at its exact place; the adjacent raw strings are
  // joined by the compiler without a line break.
  EXPECT_EQ(calls[1].args.Get<std::string>(0),
            R"({"appKey":"wobtrek","attributionConfigUpdate":false,"overrideSystemLanguage":"en",)"
            R"("overrideAnalyticSegment":-1,"disableAutoBanner":false,"disableAutoBannerTimeouts":false,)"
            R"("disableInterstitial":false,"customNotificationRequest":false,"disableBanner":false,)"
            R"("facebookAutoLoggingEnabled":true,"playerId":""})");
  EXPECT_EQ(calls[1].args.Get<std::string>(1), "YORVOKIT_TARNELL;YORVOKIT_ANDROID");  // the platform defines
  // The kit's object must sit in the kept scene and not in one of the game's own scenes.
  EXPECT_EQ(world_.Find("[YorvoKit]")->GetScene(), &world_.Scenes().KeptScene());
}

struct StateStep {
  // The number as the native side sends it, running from 1 to 7; the state beside it is the enum
  // value one lower, so 1 leaves the kit at None and 2 gives Platform.
  int reported;
  EInitState state;
  bool initialized;
};

TEST_F(StartUp, EachReportedStateMapsOneLowerAndSevenIsDone) {
  Quiet();
  StartKit();
  const StateStep steps[] = {
      {1, EInitState::None, false},  {2, EInitState::Platform, false}, {3, EInitState::RemoteConfig, false},
      {4, EInitState::Consent, false}, {5, EInitState::IDFA, false},    {6, EInitState::Gdpr, false},
      {7, EInitState::Done, true},
  };
  // The steps run in order on one kit, as in a real start-up, and isInitialized turns true only at
  // the last.
  for (const auto& s : steps) {
    // Each step has its own progress, so a value left over from the step before would be caught.
    // Step 7 reports just 0.7 and is still Done, which shows that the number decides and not the
    // progress.
    Report(s.reported, 0.1f * s.reported);
    EXPECT_EQ(QVManager::Instance().InitState(), s.state) << "after " << s.reported;
    EXPECT_EQ(YorvoKit::isInitialized(), s.initialized) << "after " << s.reported;
    EXPECT_FLOAT_EQ(QVManager::Instance().InitializedProgress, 0.1f * s.reported);
  }
}

TEST_F(StartUp, AReportOfAnUnknownNumberIsLoggedAndChangesNeitherStateNorProgress) {
  Quiet();
  StartKit();
  Report(3, 0.3f);
  // 0 and 8 lie just outside the valid range of 1 to 7; -1 and the largest int check values far
  // from it.
  for (int unknown : {0, 8, -1, 2147483647}) {
    // The progress of 0.9 differs from the accepted 0.3, so a report that was only half ignored
    // would show.
    Report(unknown, 0.9f);
    EXPECT_EQ(QVManager::Instance().InitState(), EInitState::RemoteConfig) << unknown;
    EXPECT_FLOAT_EQ(QVManager::Instance().InitializedProgress, 0.3f) << unknown;
    // Count matches parts of a line. Placing 80 before 8 in the list would make the search for 8
    // find both lines and fail.
    EXPECT_EQ(log_.Count("[QVManager] ignored an init state report of unknown number " + std::to_string(unknown)), 1);
  }
  // Ignored reports do not block later valid ones, and Done is reached from 3 without 4, 5 and 6
  // being reported.
  Report(7, 1.0f);
  EXPECT_EQ(QVManager::Instance().InitState(), EInitState::Done);
}

TEST_F(StartUp, AStateArrivesFromTheNativeThreadAndActsOnlyOnTheMainThreadsNextDrain) {
  Quiet();
  StartKit();
  Library().Emit("onInitStateChanged", JavaArgs::Of(3, 0.4f));
  ASSERT_TRUE(Library().WaitIdle());
  // Posted, not yet run: the kit state is touched only on the main thread.
  EXPECT_EQ(QVManager::Instance().InitState(), EInitState::None);
  // The one callback has queued exactly one piece of work, and it is still waiting.
  EXPECT_EQ(YorvoKitInternal::QVMainThreadDispatcher::QueuedCount(), 1);
  Step();
  EXPECT_EQ(QVManager::Instance().InitState(), EInitState::RemoteConfig);
}

TEST_F(StartUp, StateSixSendsTheEngineAndVersionEvents) {
  Quiet();
  StartKit();
  // The events depend on report 6 itself; none of the lower states has to come first.
  Report(6, 0.9f);
  auto engineEvents = Events("tarnell_engine");
  ASSERT_EQ(engineEvents.size(), 1u);
  // An event's arguments are its name, four 64-bit numbers and four texts. The engine's version
  // goes into the first text, while the kit's version event below uses the first two numbers and
  // leaves the texts empty.
  EXPECT_EQ(engineEvents[0].args, JavaArgs::Of("tarnell_engine", std::int64_t{0}, std::int64_t{0}, std::int64_t{0},
                                               std::int64_t{0}, "1.0.0", "", "", ""));
  auto version = Events("qv_version_tarnell");
  ASSERT_EQ(version.size(), 1u);
  EXPECT_EQ(version[0].args, JavaArgs::Of("qv_version_tarnell", std::int64_t{2026100200}, std::int64_t{1},
                                          std::int64_t{0}, std::int64_t{0}, "", "", "", ""));
  EXPECT_FALSE(YorvoKit::isInitialized());
}

TEST_F(StartUp, StateSevenStartsThePostInitialisationServices) {
  Quiet();
  StartKit();
  // The reward arrives before its service has started, so it is held, and Pending is 1 until state
  // 7.
  Library().Emit("onOfferwallRewardReceived", JavaArgs::Of(R"({"cash":5})"));
  Step();
  EXPECT_EQ(YorvoKitInternal::QVOfferwallRewardService::Instance().Pending(), 1);
  Report(7, 1.0f);
  EXPECT_TRUE(YorvoKitInternal::QVFrameRateService::Instance().IsRunning());
  EXPECT_TRUE(YorvoKitInternal::QVPerformanceService::Instance().IsRunning());  // fps_tag_enabled 1 by default
  EXPECT_TRUE(YorvoKitInternal::QVOfferwallRewardService::Instance().Started());
  // Starting the service hands out what was held, so the count falls back to 0.
  EXPECT_EQ(YorvoKitInternal::QVOfferwallRewardService::Instance().Pending(), 0);
  EXPECT_TRUE(Events("qv_tarnell_exception").empty());
}

TEST_F(StartUp, AFailingPostInitialisationServiceStillReachesDone) {
  Quiet();
  StartKit();
  // A reward listener that throws while the offerwall service hands out what waited for the start.
  YorvoKitInternal::QVManager::Instance().Config()->offerwallCashRewarded +=
      std::function<void(int)>([](int) { throw std::runtime_error("shop closed"); });
  // Sent before state 7 so that the listener throws inside the post-initialisation work and not
  // when the reward is received.
  Library().Emit("onOfferwallRewardReceived", JavaArgs::Of(R"({"cash":5})"));
  Step();
  Report(7, 1.0f);
  EXPECT_TRUE(YorvoKit::isInitialized());
  auto reports = Events("qv_tarnell_exception");
  ASSERT_EQ(reports.size(), 1u);
  // Index 5 is the event's first text: the name is at 0 and the four numbers are at 1 to 4.
  EXPECT_EQ(reports[0].args.Get<std::string>(5), "[QVManager] OnYorvoKitInitialized exception: shop closed");
}

TEST_F(StartUp, DoneIsFinal) {
  Quiet();
  StartKit();
  // Walks through all seven states, ending at a progress of 7 / 7 = 1.0, the value that must
  // survive the later reports.
  for (int n = 1; n <= 7; ++n) Report(n, n / 7.0f);
  ASSERT_TRUE(YorvoKit::isInitialized());
  Report(3, 0.2f);
  // A repeated 6 is the telling one: were it acted on, the engine event would be sent again and
  // the count at the end would be 2.
  Report(6, 0.9f);
  Report(1, 0.0f);
  EXPECT_EQ(QVManager::Instance().InitState(), EInitState::Done);
  EXPECT_TRUE(YorvoKit::isInitialized());
  EXPECT_FLOAT_EQ(QVManager::Instance().InitializedProgress, 1.0f);
  EXPECT_EQ(Events("tarnell_engine").size(), 1u);
}

TEST_F(StartUp, ASecondInitIsRefusedAndCountedOnceDone) {
  Quiet();
  StartKit();
  StartKit();
  EXPECT_EQ(log_.Count("YorvoKit Initialize method has already been called."), 1);
  // The refused call must not reach the native side, so both start-up calls stay at one.
  EXPECT_EQ(Library().CountOf("initIfNeeded"), 1);
  EXPECT_EQ(Library().CountOf("setCallback"), 1);
  // The report on repeated calls is looked for after state 7 has arrived. Its figure counts the
  // accepted call as well as the refused one, hence 2.
  for (int n = 1; n <= 7; ++n) Report(n, n / 7.0f);
  auto reports = Events("qv_tarnell_exception");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].args.Get<std::string>(5), "YorvoKit.init() method was called 2 times.");
}

TEST_F(StartUp, TheSimulatedLibraryRunsTheWholeStartUpFromItsThread) {
  Library();
  StartKit();
  EXPECT_FALSE(YorvoKit::isInitialized());
  int frames = 0;
  bool configBeforeDone = false;
  // The limit of 60 frames ends the loop if start-up stalls, so the test fails instead of hanging.
  while (!YorvoKit::isInitialized() && frames < 60) {
    Step();
    ++frames;
    // Looks for a frame in which the remote configuration is in place while the kit is not yet
    // done; the game relies on that order when it first reads its settings.
    if (!YorvoKit::isInitialized() && YorvoKitInternal::RemoteConfigManager::Instance().Initialized()) {
      configBeforeDone = true;
    }
  }
  EXPECT_TRUE(YorvoKit::isInitialized());
  // Seven states at one a frame make seven frames. The first report maps to None, so it costs a
  // frame without a visible change.
  EXPECT_EQ(frames, 7);  // one state a frame
  EXPECT_TRUE(configBeforeDone);
  EXPECT_EQ(Events("tarnell_engine").size(), 1u);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(StartUp, TheApplicationKeyNeverReachesALog) {
  // Kit logging on (runtime.debug 1), so every kit line and the native console are written.
  auto c = kittest::FastConfig();
  // The kit log is switched on through the delivered configuration, the same way a real delivery
  // does it.
  c.remoteConfigText = R"({"runtime":{"debug":1}})";
  Library(c);
  StartKit();
  ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
  YorvoKit::trackEvent("level_event", 3);
  Step();
  ASSERT_TRUE(YorvoKitInternal::YorvoKitDebug::DebugFlag());
  // This check and the one on the console lines guard the searches below, which would pass without
  // proving anything if there were no lines to search.
  ASSERT_GT(log_.Count("[YorvoKit Tarnell]"), 5);  // plain and error lines alike
  for (const auto& e : log_.Entries()) EXPECT_EQ(e.message.find(kittest::kAppKey), std::string::npos) << e.message;
  ASSERT_FALSE(Library().ConsoleLines().empty());
  for (const auto& line : Library().ConsoleLines()) EXPECT_EQ(line.find(kittest::kAppKey), std::string::npos) << line;
  EXPECT_EQ(kittest::ReadText(Library().AnalyticsPath()).find(kittest::kAppKey), std::string::npos);
}

TEST_F(StartUp, AMissingApplicationKeyIsWarnedAbout) {
  Quiet();
  StartKit("");
  EXPECT_EQ(log_.Count("YorvoKit Initialize: the application key is not set."), 1);
}

TEST_F(StartUp, WithoutTheNativeLibraryTheFailureIsReportedNotThrown) {
  StartKit();  // no library registered: every native call fails as a Java exception would
  Step();
  // Start-up makes at least two native calls, setCallback and initIfNeeded, and each failure
  // writes its own line. The lower bound leaves room for further calls in the same frame.
  EXPECT_GE(log_.Count("[QVThreadService][RunOnMainThread] error: java.lang.ClassNotFoundException: "
                       "brennock.bridge.tarnell.YorvoKitBridge"),
            2);
  EXPECT_FALSE(YorvoKit::isInitialized());
}

}  // namespace
