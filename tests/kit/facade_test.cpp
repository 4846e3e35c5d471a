// The facade operations the game calls, end to end through the simulated library: what reaches the
// native side (and its analytics file), and what comes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/managers/qv_manager.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using engine::JavaArgs;
using YorvoKitInternal::QVManager;

namespace {

// Starts the kit before each test, then calls the facade or the manager and checks both ends: the
// calls and JSON lines the simulated library recorded, and the values and events that came back.
// Some outcomes arrive only while the test steps frames, so handlers are attached before the step
// that delivers them. Start-up leaves traces of its own in the library, so a test either clears
// them first or looks only at the newest entries.
class Facade : public kittest::KitFixture {
 public:
  void SetUp() override { InitAndWait(); }
};

TEST_F(Facade, LevelAnalyticsPassTheFixedValues) {
  // Start-up has already made calls, so the log is emptied to let indexes 0 to 3 below mean this
  // test's four calls.
  Library().ClearCalls();
  YorvoKit::trackLevelStarted("level_7", 7);
  YorvoKit::trackLevelCompleted("level_7", 7, 120);
  YorvoKit::trackEvent("restart_event", 7);
  YorvoKit::trackApplicationLoaded();
  auto calls = Library().Calls();
  // A fatal check, because the indexing below would read past the end of a shorter list.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].method, "trackLevelStarted");
  // The level number moves to the front and the tag to the sixth place. The casts matter because a
  // bare 0 would be passed as an int, not as a 64-bit value.
  EXPECT_EQ(calls[0].args, JavaArgs::Of(7, std::int64_t{0}, 0, "", "", "level_7", ""));
  EXPECT_EQ(calls[1].method, "trackLevelCompleted");
  EXPECT_EQ(calls[1].args, JavaArgs::Of(7, std::int64_t{120}, 0, "", "", "level_7", ""));
  EXPECT_EQ(calls[2].method, "trackEvent");
  // The value 7 takes the first of four 64-bit places and the other three are sent as zero.
  EXPECT_EQ(calls[2].args, JavaArgs::Of("restart_event", std::int64_t{7}, std::int64_t{0}, std::int64_t{0},
                                        std::int64_t{0}, "", "", "", ""));
  EXPECT_EQ(calls[3].method, "trackApplicationLoaded");
}

TEST_F(Facade, TheLibraryKeepsEveryAnalyticsCallAsOneJsonLine) {
  YorvoKit::trackLevelStarted("level_1", 1);
  YorvoKit::trackEvent("restart_event", 1);
  YorvoKit::trackApplicationLoaded();
  std::vector<std::string> calls;
  for (const auto& line : AnalyticsLines()) calls.push_back(line["call"].get<std::string>());
  // The start-up's own events come first.
  ASSERT_GE(calls.size(), 5u);
  // Nothing was cleared here, so the test's own three calls are taken from the end. The size check
  // above keeps end() - 3 inside the vector.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"trackLevelStarted", "trackEvent", "trackApplicationLoaded"}));
  auto lines = AnalyticsLines();
  const auto& started = lines[lines.size() - 3];
  EXPECT_EQ(started["level"], 1);
  EXPECT_EQ(started["tag"], "level_1");
  const auto& event = lines[lines.size() - 2];
  EXPECT_EQ(event["name"], "restart_event");
  EXPECT_EQ(event["param1"], 1);
}

TEST_F(Facade, RateAndConsentStateComeFromTheLibrary) {
  EXPECT_FALSE(YorvoKit::IsRateAppPopupShown());
  EXPECT_TRUE(YorvoKit::showCustomRateAppPopup(0));
  EXPECT_TRUE(YorvoKit::IsRateAppPopupShown());
  EXPECT_TRUE(Library().RateShown());
  auto gdpr = YorvoKit::isGdprApplicable();
  // Stops the test before the dereference below, which is undefined on an empty optional.
  ASSERT_TRUE(gdpr.has_value());
  // The optional is full and holds false, so testing gdpr by itself would give true here.
  EXPECT_FALSE(*gdpr);
  YorvoKit::revokeGdprConsent();
  EXPECT_TRUE(Library().ConsentRevoked());
}

TEST_F(Facade, IsGdprApplicableCarriesAValueEvenWhenTheNativeCallFails) {
  // True is answered first, so the false after the failure cannot be a remembered earlier answer.
  Library().Answer("isGdprApplicable", engine::JavaValue(true));
  EXPECT_EQ(YorvoKit::isGdprApplicable(), std::optional<bool>(true));
  Library().Fail("isGdprApplicable");
  EXPECT_EQ(YorvoKit::isGdprApplicable(), std::optional<bool>(false));
}

TEST_F(Facade, TheSupportPageAnswersNowAndReportsItsOutcomeLater) {
  std::vector<bool> outcomes;
  QVManager::Instance().Config()->onSupportRequestSubmitted += [&](bool r) { outcomes.push_back(r); };
  EXPECT_EQ(YorvoKit::OpenSupportPage(""), "opened");
  EXPECT_TRUE(outcomes.empty());
  Step(3);
  // Comparing the whole vector checks the value and also that the event fired just once.
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(Facade, AccountCallsReachTheLibrary) {
  EXPECT_FALSE(QVManager::Instance().IsYorvoAuthLoggedIn());
  std::vector<bool> states;
  QVManager::Instance().Config()->onLogInStateChanged += [&](bool s) { states.push_back(s); };
  QVManager::Instance().YorvoAuthLogin();
  Step(2);
  EXPECT_EQ(states, std::vector<bool>{true});
  EXPECT_TRUE(QVManager::Instance().IsYorvoAuthLoggedIn());
  QVManager::Instance().YorvoAuthProfile();
  EXPECT_EQ(Library().CountOf("openYorvoProfile"), 1);
}

TEST_F(Facade, RuntimeInfoIsReadAnewAndABrokenAnswerGivesAnEmptyRecord) {
  auto info = QVManager::Instance().GetRuntimeInfo();
  EXPECT_EQ(info.deviceModel, "Simulated");
  EXPECT_EQ(info.language, "en");
  Library().Answer("getRuntimeInfo", engine::JavaValue("{not json"));
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  // The second record differs from the first, so the values read earlier are not reused when the
  // new answer cannot be parsed.
  info = QVManager::Instance().GetRuntimeInfo();
  EXPECT_EQ(info.deviceModel, "");
  EXPECT_EQ(log_.Count("[YorvoKit Tarnell][Error]: RuntimeInfo message: "), 1);
}

TEST_F(Facade, TheWithPopupInterstitialCountsDownThenShowsTheInterstitial) {
  int shown = 0;
  int closed = 0;
  EXPECT_TRUE(YorvoKit::showInterstitialWithPopup("ad_interstitial_menu", 0, [&] { ++shown; }, [&] { ++closed; }));
  // The first callback has already run when the call returns, before any frame is stepped.
  EXPECT_EQ(shown, 1);
  world_.StepFrames(4 * 60, kittest::kDt);
  EXPECT_EQ(Library().CountOf("showInterstitial"), 0) << "the delay of 5 s is still running";
  // Up to 180 further frames leave room for the rest of the delay and for the ad to close.
  ASSERT_TRUE(StepUntil([&] { return closed == 1; }, 3 * 60));
  EXPECT_EQ(Library().CountOf("showInterstitial"), 1);
  // Ten more frames would expose a second close callback.
  Step(10);
  EXPECT_EQ(closed, 1);
}

}  // namespace
