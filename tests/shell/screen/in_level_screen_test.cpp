// The in-level screen "MenuSliced" over a playing fixture level: what shows when, and what each tap
// on its buttons does, every tap a finger's through the UI's event system.

#include <gtest/gtest.h>

#include "framework/ui/ui_animation_component.hpp"
#include "native/ad_card.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "tests/shell/screen/screen_test.hpp"

namespace screentest {
namespace {

class InLevelScreen : public ScreenTest {};

TEST_F(InLevelScreen, ShowsOverTheLevelLabelledFromOne) {
  PlayLevel();
  ASSERT_TRUE(panel) << Problems();
  EXPECT_EQ(manager->PanelName(), std::optional<std::string>("MenuSliced"));
  EXPECT_EQ(LevelLabel(), "Level 1");
  EXPECT_EQ(log.Errors(), 0) << Problems();
}

// The Next button is invisible and deaf until the picture is complete, fades in over 0.3 s with the
// promotion slot, and a tap gives the click, a light impact, its fade-out over 0.35 s and one
// "MoveNextLevel", however often it is tapped.
struct NextCase {
  const char* name;
  bool complete;
  int taps;
  int moves;
};
class NextButton : public ScreenTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, ShowsOnCompletionAndMovesOnOncePerTap) {
  const NextCase& c = GetParam();
  PlayLevel();
  ASSERT_TRUE(panel);
  engine::CanvasGroup* next = Group(kNext);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Alpha(), 0.0f);
  if (c.complete) {
    CompleteLevel();
    ASSERT_EQ(Count("CompleteLevel"), 1);
    EXPECT_EQ(next->Alpha(), 1.0f);
    EXPECT_EQ(calls.Count("promo shown"), 1);
  }
  const int clicks = Played("click");
  const int vibrations = Vibrations();
  for (int i = 0; i < c.taps; ++i) Tap(kNext);
  EXPECT_EQ(Count("MoveNextLevel"), c.moves);
  EXPECT_EQ(Played("click") - clicks, c.moves);
  EXPECT_EQ(Vibrations() - vibrations, c.moves);
  EXPECT_EQ(calls.Count("promo hidden"), c.moves);
  Step(22);  // 0.35 s
  EXPECT_EQ(next->Alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, NextButton,
                         ::testing::Values(NextCase{"BeforeTheLevelIsComplete", false, 1, 0},
                                           NextCase{"OnceComplete", true, 1, 1},
                                           NextCase{"TappedAgainWhileItFades", true, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reset: "RestartLevel" first (the picture rebuilt, the Next button hidden, the tutorial started on
// the new parts), then clip 0, a light impact, the click, "restart_event" with the level counted
// from 1, and the restart interstitial only once the player has closed the rate-us dialog.
struct RestartCase {
  const char* name;
  bool rateUsDone;
  int interstitials;
};
class ResetButton : public ScreenTest, public ::testing::WithParamInterface<RestartCase> {
 public:
  void OnCode(const std::string& code) override {
    ScreenTest::OnCode(code);
    if (code == "RestartLevel") shownAtRestart = kit->Library().CountOf("showInterstitial");
  }
  int shownAtRestart = -1;
};

TEST_P(ResetButton, RestartsFirstThenPlaysItsFeedbackAndAsksForTheInterstitial) {
  const RestartCase& c = GetParam();
  SetPlayer(1, c.rateUsDone);  // below the level that offers rate-us
  PlayLevel();
  ASSERT_TRUE(panel);
  kit->Library().Restore("isInterstitialAvailable");
  adsClock->Advance(1.0);
  kit->Library().ClearCalls();
  gametest::SlicedObject* before = Picture();
  const int clicks = Played("click");
  const int vibrations = Vibrations();
  Tap(kReset);
  EXPECT_EQ(Count("RestartLevel"), 1);
  EXPECT_EQ(shownAtRestart, 0) << "the interstitial comes after the restart";
  EXPECT_NE(Picture(), before);
  auto* clip = Find(kReset)->GetComponent<Quelvar::Core::Ui::UiAnimationComponent>();
  EXPECT_TRUE(clip && clip->IsPlaying()) << "clip 0 plays";
  EXPECT_EQ(Played("click") - clicks, 1);
  EXPECT_EQ(Vibrations() - vibrations, 1);
  EXPECT_EQ(calls.Count("promo hidden"), 1) << "the Next button hides";
  auto restarts = kit->Analytics("trackEvent");
  int reported = 0;
  for (const auto& line : restarts) {
    if (line["name"] == "restart_event") {
      ++reported;
      EXPECT_EQ(line["param1"], 2);
    }
  }
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(kit->Library().CountOf("showInterstitial"), c.interstitials);
  CloseShownAds();
  EXPECT_EQ(log.Errors(), 0) << Problems();
}

INSTANTIATE_TEST_SUITE_P(Table, ResetButton,
                         ::testing::Values(RestartCase{"RateUsClosed", true, 1}, RestartCase{"RateUsNeverClosed", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Skip, from the tuned level (saved level 1) on: a tap shows the rewarded ad of "ad_rewarded_skip";
// watched to the end it gives a light impact, the click and "Hint" (the hints start on the level's
// parts); closed early, or never closed, nothing. From "CompleteLevel" to the next "StartLevel" the
// button is deaf.
enum class Close { Watched, Early, Never };
struct SkipCase {
  const char* name;
  Close close;
  bool afterCompletion;
  int shows;
  int hints;
};
class SkipButton : public ScreenTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipButton, BuysAHintWithARewardedAdWatchedToTheEnd) {
  const SkipCase& c = GetParam();
  SetPlayer(1, true);
  PlayLevel();
  ASSERT_TRUE(panel);
  engine::CanvasGroup* group = Group(kSkip);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Alpha(), 1.0f) << "shown at once from the skip level";
  auto* ads = Find(kSkip)->GetComponent<Quelvar::Core::Ui::AdsButton>();
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->CurrentState(), Quelvar::Core::Ui::AdsState::Ready);
  if (c.afterCompletion) CompleteLevel();
  if (c.close != Close::Watched) kit->Library().Silence("onRewardedClosed");
  kit->Library().ClearCalls();
  const int clicks = Played("click");
  const int vibrations = Vibrations();
  Tap(kSkip);
  EXPECT_EQ(kit->Library().CountOf("showRewarded"), c.shows);
  EXPECT_EQ(AdCardShown(), c.shows > 0) << "the library's card while its ad is open";
  for (const auto& call : kit->Library().CallsOf("showRewarded")) EXPECT_EQ(call.args.Get<std::string>(0), "ad_rewarded_skip");
  CloseShownAds();
  EXPECT_FALSE(AdCardShown()) << "gone with the ad";
  if (c.close == Close::Early) {
    kit->Library().Emit("onRewardedClosed", engine::JavaArgs::Of(false));
    Step(3);
  }
  EXPECT_EQ(Count("Hint"), c.hints);
  EXPECT_EQ(Played("click") - clicks, c.hints);
  EXPECT_EQ(Vibrations() - vibrations, c.hints);
  Step(2);
  EXPECT_EQ(PressedPart("HintRig"), c.hints > 0 ? "wall" : "") << "the hint shows the first unfinished part";
  if (c.close == Close::Never) EXPECT_EQ(ads->CurrentState(), ads->m_afterClickAdsState) << "left in its after-click look";
  EXPECT_EQ(log.Errors(), 0) << Problems();
}

INSTANTIATE_TEST_SUITE_P(Table, SkipButton,
                         ::testing::Values(SkipCase{"Watched", Close::Watched, false, 1, 1},
                                           SkipCase{"ClosedEarly", Close::Early, false, 1, 0},
                                           SkipCase{"NeverClosed", Close::Never, false, 1, 0},
                                           SkipCase{"AfterCompletion", Close::Watched, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The skip button's look follows the rewarded ad's availability, and below the skip level it is
// hidden and lets touches through.
struct SkipLookCase {
  const char* name;
  int level;
  bool available;
  float alpha;
  Quelvar::Core::Ui::AdsState state;
};
class SkipLook : public ScreenTest, public ::testing::WithParamInterface<SkipLookCase> {};

TEST_P(SkipLook, FollowsAvailabilityAndTheSkipLevel) {
  const SkipLookCase& c = GetParam();
  if (!c.available) kit->Library().Answer("isRewardedAvailable", engine::JavaValue(false));
  SetPlayer(c.level, true);
  PlayLevel();
  ASSERT_TRUE(panel);
  engine::CanvasGroup* group = Group(kSkip);
  auto* ads = Find(kSkip)->GetComponent<Quelvar::Core::Ui::AdsButton>();
  EXPECT_EQ(group->Alpha(), c.alpha);
  EXPECT_EQ(group->BlocksRaycasts(), c.alpha > 0.0f);
  EXPECT_EQ(ads->CurrentState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(Table, SkipLook,
                         ::testing::Values(SkipLookCase{"Ready", 1, true, 1.0f, Quelvar::Core::Ui::AdsState::Ready},
                                           SkipLookCase{"NoAdYet", 1, false, 1.0f, Quelvar::Core::Ui::AdsState::Loading},
                                           SkipLookCase{"BelowTheSkipLevel", 0, true, 0.0f, Quelvar::Core::Ui::AdsState::Ready}),
                         [](const auto& info) { return std::string(info.param.name); });

// A touch that begins over a UI graphic is the UI's: a part lying under the reset button is not
// picked up by the press that restarts the level; the same part in the open is.
TEST_F(InLevelScreen, APressOnAButtonLiftsNoPartBeneathIt) {
  PlayLevel();
  ASSERT_TRUE(panel);
  auto* touch = world.FindObjectOfType<GameModes::Touch::TouchController>();
  ASSERT_TRUE(touch);
  struct Case {
    const char* name;
    bool underReset;
    bool picked;
    int restarts;
  };
  for (const Case& c : {Case{"in the open", false, true, 0}, Case{"under the reset button", true, false, 1}}) {
    SCOPED_TRACE(c.name);
    const int restarts = Count("RestartLevel");
    engine::Vector2 at = Screen(WorldOf("wall"));
    if (c.underReset) {
      at = Centre(Find(kReset));
      engine::Vector3 world = camera->ScreenToWorldPoint({at.x, at.y, 10.0f});
      View("wall").GetTransform().SetPosition({world.x, world.y, View("wall").GetTransform().Position().z});
      Step();
    }
    const int picks = Played("pick");
    ASSERT_TRUE(driver->Press(at).Ok());
    EXPECT_EQ(touch->Selection() != nullptr, c.picked);
    EXPECT_EQ(Played("pick") - picks, c.picked ? 1 : 0);
    ASSERT_TRUE(driver->Release().Ok());
    EXPECT_EQ(Count("RestartLevel") - restarts, c.restarts);
    Step(30);
  }
}

// The tutorial text fades in to 0.7 while the tutorial runs and out at its first step; a restart
// mid-tutorial shows it again and restarts the tutorial on the rebuilt parts; a completed tutorial
// keeps it off, also after a restart.
TEST_F(InLevelScreen, TutorialTextFollowsTheTutorial) {
  PlayLevel();
  ASSERT_TRUE(panel);
  engine::GameObject* textObject = Find("Root/TutorialText");
  auto* text = textObject->GetComponent<engine::TextLabel>();
  EXPECT_TRUE(textObject->ActiveSelf());
  EXPECT_NEAR(text->GetColor().a, 0.7f, 1e-4f);
  EXPECT_EQ(PressedPart("TutorialRig"), "wall");

  Place("wall");
  Step(22);
  EXPECT_EQ(text->GetColor().a, 0.0f) << "out at the first step";
  EXPECT_EQ(PressedPart("TutorialRig"), "plankA");
  text->SetColor({1, 1, 1, 0.5f});
  Place("plankA");
  Step(22);
  EXPECT_EQ(text->GetColor().a, 0.5f) << "only the first step fades it";

  engine::Transform* oldWall = &View("wall").GetTransform();
  Tap(kReset);
  Step(2);
  EXPECT_EQ(PressedPart("TutorialRig"), "wall");
  EXPECT_NE(Hand("TutorialRig")->StartTransform(), oldWall) << "the rebuilt picture's wall";
  Step(22);
  EXPECT_NEAR(text->GetColor().a, 0.7f, 1e-4f);

  Game::Data::Player::playerInfo = Game::Data::Player::PlayerInfo{0, true, true};  // the tutorial done
  Tap(kReset);
  Step(22);
  EXPECT_FALSE(textObject->ActiveSelf());
  EXPECT_EQ(log.Errors(), 0) << Problems();
}

// The screen's references to the level are weak: with the picture gone, a "Hint" and a restart's
// tutorial start on nothing.
TEST_F(InLevelScreen, AGonePictureStartsNothing) {
  PlayLevel();
  ASSERT_TRUE(panel);
  Controller().DestroyLevel();
  Step(2);
  EXPECT_FALSE(manager->ObjectParts());
  Quelvar::Core::CallEvent::CallEvent::Execute("Hint", "");
  panel->InitTutorial();
  Step(2);
  EXPECT_EQ(PressedPart("HintRig"), "");
  EXPECT_EQ(PressedPart("TutorialRig"), "");
  EXPECT_EQ(log.Errors(), 0) << Problems();
}

// The card's countdown: whole seconds left at 60 frames a second, rounded up.
TEST(AdCard, CountsDownInWholeSeconds) {
  struct Case {
    std::int64_t frames;
    const char* text;
  };
  for (const Case& c : {Case{-3, "closes in 0"}, Case{0, "closes in 0"}, Case{1, "closes in 1"}, Case{60, "closes in 1"},
                        Case{61, "closes in 2"}, Case{600, "closes in 10"}}) {
    EXPECT_EQ(native::AdCard::Countdown(c.frames), c.text) << c.frames;
  }
}

}  // namespace
}  // namespace screentest
