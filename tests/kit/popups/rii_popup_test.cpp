// The reward-instead-of-interstitial popup as the player meets it: offers from the native side,
// taps on its buttons, background and icon as scripted touches, the countdown on real time and the
// application's pause. After each step the table checks the actions the native side got, which
// views show, the state callbacks, the time scale and the fixed step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/ui/customizable_timer.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"
#include "tests/kit/ui/rii_view_fixture.hpp"

using namespace YorvoKitInternal;

namespace {

// Plays whole visits to the reward popup and checks the result after each move. The fixture starts
// the kit, asks for an interstitial that the native side agrees to replace, and then delivers the
// offer from the library's own thread. From there a table of scripted steps taps, waits or pauses,
// and each step is compared with the actions and states that arrived since the one before. The
// request must precede the offer, since its callbacks are what the offer reports to. Two further
// tests look at the timer's text and at an offer made while the popup shows.
const char* kReward = R"({"type":0,"amount":50,"duration":0,"localization_code":""})";

// The shipped remote configuration with `document` as its customization document.
native::PublisherConfig WithDocument(const std::string& document) {
  auto config = kittest::FastConfig();
  auto remote = nlohmann::ordered_json::parse(*config.remoteConfigText);
  // Stored as a string, so dumping the configuration escapes the document's quotes and the kit
  // parses it in a second pass.
  remote["game_settings"]["rii_config_ui"] = document;
  config.remoteConfigText = remote.dump();
  return config;
}

class RiiPopup : public kittest::KitFixture {
 public:
  // Leaves the test with a request accepted and no offer yet. Fatal checks in here end only this
  // helper, not the test that called it.
  void Start(const std::string& document = "") {
    Library(WithDocument(document));
    StartKit();
    ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
    YorvoKitDebug::SetDebugFlag(true);
    // Set before the request below, which asks the native side whether a reward may take the
    // interstitial's place.
    Library().Answer("showRewardInsteadInterstitial", engine::JavaValue(true));
    ASSERT_TRUE(AdsManager::Instance().ShowInterstitialOrRewarded(
        "ad_interstitial_level", 0, [this](int state) { states_.push_back(state); }, [this] { ++closed_; }));
  }

  // The native side's offer, delivered from its thread.
  // Steps until the main thread has handled it: the popup shows (or, when it showed already, the
  // kit says it skipped the offer).
  void Offer(int kind, int seconds = 10, const std::string& reward = kReward) {
    // Both values are read before the offer is sent. Taken afterwards, they could already include
    // its effect, and the wait below would then never see a change.
    bool wasShowing = YorvoKitRiiPopup::IsShowing();
    int skipped = log_.Count("RII popup show skipped");
    Library().Emit("onRewardInsteadInterstitialUiStart", engine::JavaArgs::Of(kind, seconds, reward));
    ASSERT_TRUE(StepUntil([&] {
      return wasShowing ? log_.Count("RII popup show skipped") > skipped : YorvoKitRiiPopup::IsShowing();
    })) << "the offer never reached the kit";
  }

  YorvoKitRiiPopup& Popup() { return YorvoKitRiiPopup::GetInstance(); }
  // A missing path is reported with its name and gives null instead of being dereferenced here.
  engine::GameObject* Find(const char* path) {
    engine::Transform* t = Popup().GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->GetGameObject() : nullptr;
  }
  // The actions sent since the last call.
  std::vector<int> NewActions() {
    std::vector<int> out;
    auto calls = Library().CallsOf("handleRewardInsteadInterstitialAction");
    // Starts where the last call stopped. Actions of earlier steps are left out, so each step sees
    // just its own.
    for (std::size_t i = seenActions_; i < calls.size(); ++i) out.push_back(calls[i].args.Get<int>(0));
    seenActions_ = calls.size();
    return out;
  }
  std::vector<int> NewStates() {
    // The cast is there because iterator arithmetic takes a signed distance while the counter is
    // unsigned.
    std::vector<int> out(states_.begin() + static_cast<long>(seenStates_), states_.end());
    seenStates_ = states_.size();
    return out;
  }

  std::vector<int> states_;
  int closed_ = 0;
  std::size_t seenActions_ = 0;
  std::size_t seenStates_ = 0;
};

// What the player or the system does in one step. The kind of offer is a step as well, so a path
// can begin in the full view or in the icon.
enum class Step { OfferFull, OfferIcon, TapRewarded, TapInterstitial, TapClose, TapBackground, TapIcon, RunOut, Pause, Resume, Wait3s };

// One move and the whole state expected after it. Empty lists are checks too: they say that the
// step must send or report nothing.
struct Expect {
  Step step;
  std::vector<int> actions;  // sent to the native side by this step
  std::vector<int> states;   // state callbacks of this step
  bool full, icon;
  float timeScale;
};

struct PathCase {
  const char* name;
  std::vector<Expect> steps;
  // The default lets a path without its own customization leave this field out of the table.
  const char* document = "";
};
// Found by the test framework when it prints a parameter; without it a failure would show the raw
// bytes of the case.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// The base already brings the framework's test class, so just the parameter interface is added.
class PlayerPaths : public RiiPopup, public ::testing::WithParamInterface<PathCase> {};

// Numbers as they cross to the native side, where they arrive as plain integers. The second group,
// below, holds the states passed to the game's callback.
constexpr int kRewardedA = 0, kInterstitialA = 1, kTimeoutA = 2, kExpandA = 3;
constexpr int kClosedS = 0, kMinifiedS = 1, kFullS = 2;

// Steps build on each other, so the popup is never reset between them. The checks are not fatal: a
// wrong step is reported with its index and the path goes on.
TEST_P(PlayerPaths, EachStepSendsOneActionAndSetsViewsStatesAndTime) {
  const PathCase& c = GetParam();
  Start(c.document);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Expect& e = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    switch (e.step) {
      case Step::OfferFull: Offer(1); break;
      case Step::OfferIcon: Offer(0); break;
      case Step::TapRewarded: kittest::TapUi(world_, Find("Full/Box/Rewarded/Button")); break;
      case Step::TapInterstitial: kittest::TapUi(world_, Find("Full/Box/Interstitial/Button")); break;
      case Step::TapClose: kittest::TapUi(world_, Find("Full/Box/Title/Close")); break;
      // Aims at a point near the shade's edge, since the box covers its middle and would take the
      // tap there.
      case Step::TapBackground: kittest::TapUi(world_, Find("Full/Shade"), {0.03f, 0.03f}); break;
      case Step::TapIcon: kittest::TapUi(world_, Find("Icon/Box")); break;
      // 660 frames are 11 s, one more than the 10 s an offer gets by default.
      case Step::RunOut: world_.StepFrames(11 * 60, kittest::kDt); break;
      // Before a double colon the name means the enum, as functions are ignored in that lookup;
      // with parentheses it calls the fixture's method, which runs a frame after the pause is
      // sent.
      case Step::Pause: world_.SendPause(true); Step(); break;
      case Step::Resume: world_.SendPause(false); Step(); break;
      case Step::Wait3s: world_.StepFrames(3 * 60, kittest::kDt); break;
    }
    EXPECT_EQ(NewActions(), e.actions);
    EXPECT_EQ(NewStates(), e.states);
    EXPECT_EQ(Popup().popupRoot.Get()->ActiveSelf(), e.full);
    EXPECT_EQ(Popup().iconRoot.Get()->ActiveSelf(), e.icon);
    EXPECT_EQ(engine::Time::TimeScale(), e.timeScale);
    // The fixed step follows the time scale: 0 while the full view holds the game, 0.02 when it
    // runs.
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), e.timeScale * 0.02f);
  }
}

// Closing the full view or tapping beside it already sends the interstitial action but keeps the
// offer alive as an icon, which can still expand or run out. Buttons end the offer at once, except
// one the document turns into type 3: it sends nothing and reports the full state again. In the
// pause path the first 11 s pass without effect and only the second 11 s, after the resume, end
// the offer. The countdown itself goes on at time scale 0, as the time-out path shows.
const PathCase kPaths[] = {
    {"Rewarded", {{Step::OfferFull, {}, {kFullS}, true, false, 0.0f},
                  {Step::TapRewarded, {kRewardedA}, {kClosedS}, false, false, 1.0f}}},
    {"Interstitial", {{Step::OfferFull, {}, {kFullS}, true, false, 0.0f},
                      {Step::TapInterstitial, {kInterstitialA}, {kClosedS}, false, false, 1.0f}}},
    {"CloseThenTheIconRunsOut", {{Step::OfferFull, {}, {kFullS}, true, false, 0.0f},
                                 {Step::TapClose, {kInterstitialA}, {kMinifiedS}, false, true, 1.0f},
                                 {Step::RunOut, {kTimeoutA}, {kClosedS}, false, false, 1.0f}}},
    {"BackgroundIconAndBack", {{Step::OfferFull, {}, {kFullS}, true, false, 0.0f},
                               {Step::TapBackground, {kInterstitialA}, {kMinifiedS}, false, true, 1.0f},
                               {Step::TapIcon, {kExpandA}, {kFullS}, true, false, 0.0f},
                               {Step::TapRewarded, {kRewardedA}, {kClosedS}, false, false, 1.0f}}},
    {"IconFirst", {{Step::OfferIcon, {}, {kMinifiedS}, false, true, 1.0f},
                   {Step::TapIcon, {kExpandA}, {kFullS}, true, false, 0.0f},
                   {Step::TapInterstitial, {kInterstitialA}, {kClosedS}, false, false, 1.0f}}},
    {"PopUpButtonKeepsTheFullView",
     {{Step::OfferFull, {}, {kFullS}, true, false, 0.0f},
      {Step::TapInterstitial, {}, {kFullS}, true, false, 0.0f},
      {Step::TapRewarded, {kRewardedA}, {kClosedS}, false, false, 1.0f}},
     R"({"popup":{"rows":[{"id":"Interstitial[4]","blocks":[{"id":"Button[0]","button":{"type":3}}]}]}})"},
    {"TimeOutOnRealTimeWhileThePausedGameStands",
     {{Step::OfferFull, {}, {kFullS}, true, false, 0.0f},
      {Step::RunOut, {kTimeoutA}, {kClosedS}, false, false, 1.0f},
      {Step::Wait3s, {}, {}, false, false, 1.0f}}},
    {"ApplicationPauseHoldsTheCountdown",
     {{Step::OfferFull, {}, {kFullS}, true, false, 0.0f},
      {Step::Pause, {}, {}, true, false, 0.0f},
      {Step::RunOut, {}, {}, true, false, 0.0f},
      {Step::Resume, {}, {}, true, false, 0.0f},
      {Step::RunOut, {kTimeoutA}, {kClosedS}, false, false, 1.0f}}},
    {"NoPauseWhenTheDocumentSaysSo",
     {{Step::OfferFull, {}, {kFullS}, true, false, 1.0f},
      {Step::TapClose, {kInterstitialA}, {kMinifiedS}, false, true, 1.0f}},
     R"({"pause_game_when_popup_full":0})"},
};
// The case's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, PlayerPaths, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiiPopup, TheTimerShowsWholeSecondsRoundedUpAndItsLineEmpties) {
  // Uses the shipped document because the expected texts, such as the one with the seconds inside
  // a sentence, come from its patterns.
  Start(kittest::ReadText(std::string(PUZZLE_SOURCE_DIR) + "/content/native/rii_config_ui.json"));
  Offer(1, 3);
  auto* timer = Find("Full/Box/Timer/Timer")->GetComponent<CustomizableTimer>();
  auto* icon = Find("Icon/Box/Timer/Timer")->GetComponent<CustomizableTimer>();
  EXPECT_EQ(timer->targetText.Get()->GetText(), "Ends in 3 s");
  world_.StepFrames(30, kittest::kDt);
  EXPECT_EQ(timer->targetText.Get()->GetText(), "Ends in 3 s") << "2.5 s left shows 3";
  EXPECT_EQ(icon->targetText.Get()->GetText(), "3") << "the icon's pattern: the seconds alone";
  // The line is not rounded like the text: with 2.5 s of 3 left it stands at 0.83.
  EXPECT_NEAR(timer->targetLine.Get()->FillAmount(), 2.5f / 3.0f, 0.02f);
  world_.StepFrames(60, kittest::kDt);
  // 90 frames have passed, so 1.5 s are left and the text shows 2.
  EXPECT_EQ(timer->targetText.Get()->GetText(), "Ends in 2 s");
  EXPECT_EQ(Popup().GetComponent<engine::Canvas>()->SortingOrder(), 10000);
  EXPECT_EQ(Popup().GetGameObject().Name(), "[YorvoKitRiiPopup]");
}

TEST_F(RiiPopup, ASecondOfferWhileShowingOnlyLogs) {
  Start();
  Offer(1);
  // Asks for the icon while the full view is up. The view must stay as it is, and the native side
  // gets no answer for the second offer.
  Offer(0);
  EXPECT_EQ(log_.Count("RII popup show skipped: popup is already showing."), 1);
  EXPECT_TRUE(Popup().popupRoot.Get()->ActiveSelf());
  EXPECT_EQ(NewActions(), std::vector<int>{});
  // A new request is turned down as well, before the kit asks the native side, and each of the two
  // refusals has its own log line.
  EXPECT_FALSE(AdsManager::Instance().ShowInterstitialOrRewarded("p", 0, nullptr, nullptr));
  EXPECT_EQ(log_.Count("RII flow skipped: popup is already showing."), 1);
}

}  // namespace
