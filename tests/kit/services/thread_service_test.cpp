// The thread service's failure boundary and the kit's error reports: a failing posted call is
// reported as "qv_tarnell_exception", a failing call with a result gives the type's default, and an
// error raised while an error is being reported is only logged, never reported again.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/services/qv_thread_service.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using YorvoKitInternal::QVBridgeManager;
using YorvoKitInternal::QVThreadService;
using YorvoKitInternal::QVUtils;

namespace {

// Sends calls through QVThreadService, directly or by way of QVBridgeManager and the error
// handlers, against a native library whose named calls can be made to fail. A failure is then
// looked for in two places: the lines in log_ and the recorded native "trackEvent" calls, from
// which Events picks those with a given name. Work that starts on the test's thread finishes at
// once, while work posted from a worker needs a frame to be stepped before its effects can be
// checked.
class ThreadService : public kittest::KitFixture {
 public:
  void SetUp() override {
    Library();
    // Created on the test's own thread before any worker starts, because a Send made before the
    // dispatcher exists fails.
    YorvoKitInternal::QVMainThreadDispatcher::Instance();
  }
};

TEST_F(ThreadService, AFailingPostedCallIsLoggedAndReported) {
  // Already on the main thread, so the call runs and fails at once and no Step is needed. The
  // exception must not leave RunOnMainThread.
  QVThreadService::RunOnMainThread([] { throw std::runtime_error("disk full"); });
  EXPECT_EQ(log_.Count("[QVThreadService][RunOnMainThread] error: disk full, stacktrace: n/a"), 1);
  auto reports = Events("qv_tarnell_exception");
  ASSERT_EQ(reports.size(), 1u);
  // The report's text lacks the "[QVThreadService]" tag that the log line carries.
  EXPECT_EQ(reports[0].args.Get<std::string>(5), "[RunOnMainThread] error: disk full, stacktrace: n/a");
}

TEST_F(ThreadService, AFailingCallWithAResultGivesTheDefault) {
  Library().Fail("isGdprApplicable", "no consent service");
  // The default follows the result type: false for this bool, an empty text for the support page
  // below.
  EXPECT_FALSE(QVBridgeManager::Instance().IsGdprApplicable());
  Library().Fail("openSupportPage", "no browser");
  EXPECT_EQ(QVBridgeManager::Instance().OpenSupportPage("x"), "");
  EXPECT_EQ(log_.Count("[QVThreadService][RunOnMainThreadWithResult] exception: java.lang.RuntimeException: "
                       "isGdprApplicable: no consent service"),
            1);
  // One report for each of the two failed calls.
  EXPECT_EQ(Events("qv_tarnell_exception").size(), 2u);
}

TEST_F(ThreadService, TheInterstitialQuestionIsAskedOnTheCallersThread) {
  std::thread::id asked;
  std::thread worker([&] {
    EXPECT_TRUE(QVBridgeManager::Instance().IsInterstitialAvailable("ad_interstitial_menu", 0));
    asked = std::this_thread::get_id();
  });
  worker.join();  // no frame stepped: the answer did not need the main thread
  auto calls = Library().CallsOf("isInterstitialAvailable");
  ASSERT_EQ(calls.size(), 1u);
  // Safe to compare because the join came first. A question passed on to the main thread would
  // carry that thread's id instead of the worker's.
  EXPECT_EQ(calls[0].thread, asked);
}

TEST_F(ThreadService, CallsWithAResultRunOnTheMainThreadWhenAskedFromAnother) {
  bool answer = false;
  // Frames must run while the worker waits, since its answer is produced by a drain on this
  // thread.
  kittest::RunOnWorkerWhileStepping(
      this, [&] { answer = QVBridgeManager::Instance().IsRewardedAvailable("ad_rewarded_skip"); }, [&] { Step(); });
  EXPECT_TRUE(answer);
  auto calls = Library().CallsOf("isRewardedAvailable");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

// Each of the kit's error handlers, with the native "trackEvent" failing, from the main thread and
// from a native thread: the report's own failure is logged once and reported never.
struct ReportCase {
  const char* name;
  std::function<void()> report;
  bool fromWorker;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }


// Built on ThreadService so that the library and the dispatcher exist before a row's report runs.
class RecursionGuard : public ThreadService, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(RecursionGuard, AnErrorInsideAReportIsOnlyLogged) {
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  // Makes the delivery of the report fail as well, which is itself an error that could be reported
  // and so go round without end.
  Library().Fail("trackEvent", "analytics down");
  if (GetParam().fromWorker) {
    // Joined before any frame runs, so what the worker posted is already queued when Step drains
    // it.
    std::thread worker(GetParam().report);
    worker.join();
  } else {
    GetParam().report();
  }
  // The first frame delivers a report posted from the worker; the further ones would bring out a
  // second report caused by its failure.
  Step(3);
  EXPECT_EQ(Library().CountOf("trackEvent"), 1);  // the one report, never retried
  EXPECT_EQ(log_.Count("trackEvent: analytics down"), 1);
  // And nothing keeps reporting in the frames after.
  Step(3);
  EXPECT_EQ(Library().CountOf("trackEvent"), 1);
}

// Most rows call a handler directly, while the FailingPost rows reach it through a throwing call.
// Posted from a native thread, that call throws only when Step drains it, so the failure happens
// on the main thread.
const ReportCase kReports[] = {
    {"ThreadServiceOnMain", [] { QVThreadService::HandleError("first"); }, false},
    {"ThreadServiceFromNative", [] { QVThreadService::HandleError("first"); }, true},
    {"KitErrorOnMain", [] { QVUtils::HandleError("first"); }, false},
    {"KitErrorFromNative", [] { QVUtils::HandleError("first"); }, true},
    {"RiiErrorOnMain", [] { YorvoKitInternal::AdsManager::Instance().HandleError("first", "x"); }, false},
    {"FailingPostOnMain", [] { QVThreadService::RunOnMainThread([] { throw std::runtime_error("first"); }); }, false},
    {"FailingPostFromNative",
     [] { QVThreadService::RunOnMainThread([] { throw std::runtime_error("first"); }); }, true},
};

INSTANTIATE_TEST_SUITE_P(Table, RecursionGuard, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThreadService, AFailingEventListenerIsAKitWarningAndTheEventStillGoesOut) {
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  // The ordered type keeps keys as they were inserted, so the dump below checks their order as
  // well as their values.
  nlohmann::ordered_json seen;
  std::string seenName;
  YorvoKitInternal::QVManager::Instance().Config()->eventTracked += [&](const std::string& name,
                                                                         const nlohmann::ordered_json& p) {
    seenName = name;
    seen = p;
  };
  // The second listener on the same event throws; neither the recorded event nor the native call
  // may suffer from it.
  YorvoKitInternal::QVManager::Instance().Config()->eventTracked +=
      std::function<void(const std::string&, const nlohmann::ordered_json&)>(
          [](const std::string&, const nlohmann::ordered_json&) { throw std::runtime_error("listener broke"); });
  QVBridgeManager::Instance().TrackEvent("e", 1, 2, 3, 4, "x1", "", "t", "");
  EXPECT_EQ(seenName, "e");
  // Empty texts are kept as empty fields instead of being left out, and the event's name is passed
  // apart from these parameters.
  EXPECT_EQ(seen.dump(),
            R"({"param1":1,"param2":2,"param3":3,"param4":4,"extra1":"x1","extra2":"","tag":"t","context":""})");
  EXPECT_EQ(log_.Count("[QVBridgeManager] EventTracked callback exception: listener broke"), 1);
  EXPECT_EQ(Library().CountOf("trackEvent"), 1);
}

}  // namespace
