// The rate-us dialog from its shipped panel scene, driven by taps through the UI event system: what a
// star tap does, when the dialog takes taps, and every way out (Rate after each rating, the cross,
// a double tap, quitting) completing the rate-us step exactly once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "shell/ads/yorvo_kit_ads_manager.hpp"
#include "shell/dialogs/rate_us_panel.hpp"
#include "shell/records/player.hpp"
#include "tests/shell/support/screen_fixture.hpp"

namespace {

using Game::Data::Player;

// Each test opens the dialog, steps time past its clips, taps controls found by scene path, and
// then reads the result from the player record, the click and haptic counts, the library's
// recorded calls and the URL opener. The kit, the sound and the RateUsShowed listener belong to
// one run, so a test that restarts sets them up again before it opens the dialog. Timing matters
// throughout: a tap made too early is meant to do nothing.
class RateUs : public shelltest::ScreenFixture {
 protected:
  void SetUp() override {
    StartKit();
    StartSoundAndHaptics();
    Player::RateUsShowed.Add([this] { ++rateUsShowed; });
  }
  // The ads manager is reached through static functions, so what it holds is reset here and not
  // carried into the next test.
  void TearDown() override { Game::Ads::YorvoKitAdsManager::Reset(); }

  engine::GameObject* Object(const std::string& path) { return Find("RateUs", "RateUs/Dummy/Window/" + path); }
  engine::GameObject* Star(int n) { return Object("Stars/Star" + std::to_string(n)); }
  // Null until the panel scene has its root object, so a test can poll this to learn when the
  // dialog has loaded.
  RateUsPanel* Panel() {
    engine::GameObject* root = Find("RateUs", "RateUs");
    return root ? root->GetComponent<RateUsPanel>() : nullptr;
  }
  // A star's state is read from the sprite it carries, so the star needs an Image with a sprite
  // set.
  bool Lit(int n) { return Star(n)->GetComponent<engine::Image>()->GetSprite()->AssetName().find("star_on") != std::string::npos; }
  // The dialog up, its Show clip ended and the cross faded in.
  void OpenAndWaitForTheCross() {
    ASSERT_TRUE(ShowPanel(RateUsPanel::kPanelName));
    Seconds(2.1f);
  }
  // The saved record, read back as the next run reads it.
  bool SavedRateUs() {
    // Without this reset the answer could come from the record still in memory, and a step that
    // was set but never saved would pass.
    Player::playerInfo.reset();
    Player::Init();
    return Player::RateUs();
  }

  int rateUsShowed = 0;
};

TEST_F(RateUs, AStarLightsItselfAndThoseBelowAndRevealsTheRateButtonOnce) {
  OpenAndWaitForTheCross();
  EXPECT_FALSE(Object("Rate")->ActiveSelf()) << "the Rate button waits for the first star";
  // The click count runs on, so a difference is taken; the device records can be cleared and are
  // compared as they stand.
  const int clicks = Clicks();
  device->ClearRecords();
  ASSERT_TRUE(Tap(Star(3)));
  EXPECT_EQ(Clicks() - clicks, 1);
  EXPECT_EQ(MediumImpacts(), 1);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Lit(n), n <= 3) << "star " << n;
  EXPECT_EQ(Panel()->UserRate(), 3);
  EXPECT_TRUE(Panel()->IsRateButtonAvailable());
  // The pulse: from 1 up to 1.1 over 0.4 s, and it stays enlarged.
  Step();
  EXPECT_GT(Star(3)->GetTransform().LocalScale().x, 1.0f);
  Seconds(0.5f);
  EXPECT_NEAR(Star(3)->GetTransform().LocalScale().x, 1.1f, 1e-4f);
  EXPECT_TRUE(Object("Rate")->ActiveSelf()) << "the entry clip switched the Rate button on";
  EXPECT_NEAR(Object("Rate")->GetTransform().LocalScale().x, 1.0f, 1e-4f);

  // A later tap replaces the rating, here 3 by 5, and lights the two stars still dark.
  ASSERT_TRUE(Tap(Star(5)));
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(Lit(n)) << "star " << n;
  EXPECT_EQ(Panel()->UserRate(), 5);
}

TEST_F(RateUs, NothingAnswersBeforeTheShowClipEndsAndTheCrossOnlyAfterItsDelay) {
  ui->ShowUiPanel(RateUsPanel::kPanelName, false);
  // Stops at the first step where the panel exists, at most 120, so the Show clip is still running
  // at the star tap.
  for (int i = 0; i < 120 && !Panel(); ++i) Step();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(GameModes::Touch::TouchController::IsTouch) << "no piece can be dragged while the dialog is open";
  ASSERT_TRUE(Tap(Star(4)));
  EXPECT_EQ(Panel()->UserRate(), 0) << "the dialog's ray caster is off during the Show clip";
  Seconds(0.4f);
  ASSERT_TRUE(Tap(Object("Cross")));
  EXPECT_FALSE(Player::RateUs()) << "the cross takes taps only after its delay";
  EXPECT_EQ(Object("Cross")->GetComponent<engine::Image>()->GetColor().a, 0.0f);
  // About 1.6 s after the panel appeared; the cross already takes taps although its fade need only
  // have begun.
  Seconds(1.2f);
  EXPECT_GT(Object("Cross")->GetComponent<engine::Image>()->GetColor().a, 0.0f) << "the fade has started";
  ASSERT_TRUE(Tap(Object("Cross")));
  EXPECT_TRUE(Player::RateUs());
}

TEST_F(RateUs, EveryWayOutCompletesRateUsOnceAndOpensTheStoreOnlyForFourOrFiveStars) {
  enum class Way { Rate, Cross, DoubleCross, Quit };
  struct Case {
    int stars;  // 0: no star tapped
    Way way;
    bool completes;
    bool store;
  };
  const std::string store = "market://details?id=" + engine::Application::Identifier();
  // Three and four stars mark the two sides of the store rule. Five stars followed by the cross
  // open no store, so the rating alone is not enough: Rate has to be tapped.
  const std::vector<Case> cases = {
      {0, Way::Rate, false, false},  {3, Way::Rate, true, false},         {4, Way::Rate, true, true},
      {5, Way::Rate, true, true},    {0, Way::Cross, true, false},        {5, Way::Cross, true, false},
      {2, Way::DoubleCross, true, false}, {0, Way::Quit, true, false},    {4, Way::Quit, true, false},
  };
  // Indexed by the value of Way, so the order must follow the enum.
  const char* ways[] = {"Rate", "cross", "double cross", "quit"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars, " + ways[static_cast<int>(c.way)]);
    Restart();
    // Zeroed after the restart, so an event raised while the earlier run ends is not counted for
    // this row.
    rateUsShowed = 0;
    StartKit();
    StartSoundAndHaptics();
    Player::RateUsShowed.Add([this] { ++rateUsShowed; });
    OpenAndWaitForTheCross();
    if (c.stars > 0) ASSERT_TRUE(Tap(Star(c.stars)));
    Seconds(0.3f);
    // Counting starts after the star tap, which has a click of its own.
    Library().ClearCalls();
    const int clicks = Clicks();
    switch (c.way) {
      case Way::Rate:
        ASSERT_TRUE(Tap(Object("Rate")));
        break;
      case Way::Cross:
        ASSERT_TRUE(Tap(Object("Cross")));
        break;
      case Way::DoubleCross:
        ASSERT_TRUE(Tap(Object("Cross")));
        ASSERT_TRUE(Tap(Object("Cross")));
        // The panel may already be gone after two taps, hence the null check. Close and the quit
        // are two more chances to complete the step, and the counts below still allow one.
        if (RateUsPanel* panel = Panel()) panel->Close();
        World().SendQuit();
        break;
      case Way::Quit:
        World().SendQuit();
        break;
    }
    Seconds(0.5f);
    EXPECT_EQ(rateUsShowed, c.completes ? 1 : 0);
    EXPECT_EQ(Library().CountOf("showCustomRateAppPopup"), c.completes ? 1 : 0);
    for (const auto& call : Library().CallsOf("showCustomRateAppPopup")) EXPECT_EQ(call.args.Get<std::int32_t>(0), 0);
    EXPECT_EQ(urls->Opened(), c.store ? std::vector<std::string>{store} : std::vector<std::string>{});
    // This reloads the record, so from here on Player holds what was read back from storage.
    EXPECT_EQ(SavedRateUs(), c.completes);
    if (!c.completes) continue;
    if (c.way != Way::Quit) {
      // Quitting ends the run: touch input comes back only through a close.
      EXPECT_TRUE(GameModes::Touch::TouchController::IsTouch);
      // Rate clicks twice (its own click and the close's), the cross once.
      EXPECT_EQ(Clicks() - clicks, c.way == Way::Rate ? 2 : 1);
      EXPECT_FALSE(ui->IsShowed(RateUsPanel::kPanelName)) << "the Hide clip ended and the dialog was hidden";
      EXPECT_EQ(World().Scenes().GetSceneByName(RateUsPanel::kPanelName), nullptr);
    }
    int closed = 0;
    EXPECT_TRUE(Game::Ads::YorvoKitAdsManager::LaunchInterstitialMenu([&] { ++closed; })) << "interstitials are unlocked";
  }
}

TEST_F(RateUs, TheOpenDialogMatchesItsReferencePicture) {
  OpenAndWaitForTheCross();
  ASSERT_TRUE(Tap(Star(4)));
  // The star's 0.4 s pulse has ended by now, so the picture does not catch it while it grows.
  Seconds(0.5f);
  testsupport::ExpectMatchesReference(Screenshot(), std::string(PUZZLE_SOURCE_DIR) + "/tests/shell/fixtures/rate_us_reference.png");
}

}  // namespace
