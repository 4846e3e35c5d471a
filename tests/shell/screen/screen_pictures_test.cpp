// The in-level screen as the player sees it over a played fixture level, one picture per state,
// compared with the committed references in fixtures/. Tolerance: every channel of every pixel
// within 2 (the compositor's integer arithmetic is the same on every path; the margin absorbs float
// rounding of span ends). Set PUZZLE_UPDATE_REFERENCE=1 to rewrite the references after an intended
// change, and look at them before committing.

#include <gtest/gtest.h>

#include "engine/core/screen.hpp"
#include "tests/shell/screen/screen_test.hpp"
#include "tests/support/reference_image.hpp"

namespace screentest {
namespace {

enum class State { TutorialMidMove, SkipReady, NextShown, Hint, Notch, StageAdvanced, PanelMidShow, RewardedAdOpen };
struct PictureCase {
  const char* name;
  State state;
};

class ScreenPictures : public ScreenTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  void Reach(State state) {
    switch (state) {
      case State::TutorialMidMove:  // the first level: the hand halfway from the wall to its place
        PlayLevel();
        Step(40);
        break;
      case State::SkipReady:  // from the skip level, a rewarded ad ready: the skip button's ad mark
        SetPlayer(1, true);
        PlayLevel();
        break;
      case State::NextShown:  // the picture complete: the Next button in
        SetPlayer(1, true);
        PlayLevel();
        CompleteLevel();
        Step(60);
        break;
      case State::Hint:  // a watched ad bought a hint: its hand on the first unfinished part
        SetPlayer(1, true);
        PlayLevel();
        Tap(kSkip);
        CloseShownAds();
        Step(70);
        break;
      case State::Notch:  // 44 pixels of safe inset at the top: only the top bar moves down
        engine::Screen::SetSafeArea({0, 0, 540, 916});
        SetPlayer(1, true);
        PlayLevel();
        break;
      case State::StageAdvanced:  // the staged fixture past its first stage: line and second circle lit
        SetPlayer(1, true);
        PlayLevel("FixtureStaged");
        Place("wall");
        Step(16);
        Place("door");
        Step(30);
        Place("chimney");
        Step(60);
        break;
      case State::PanelMidShow:  // the screen half way through its show (its group's fade)
        SetPlayer(1, true);
        Play("FixtureThreeParts", 0);
        for (int i = 0; i < 120 && !(Group("Root") && Group("Root")->Alpha() >= 0.4f); ++i) Step();
        break;
      case State::RewardedAdOpen:  // the skip's rewarded ad open: the library's card over everything
        SetPlayer(1, true);
        PlayLevel();
        Tap(kSkip);
        Step(5);
        break;
    }
  }
};

TEST_P(ScreenPictures, MatchTheirReferences) {
  Reach(GetParam().state);
  ASSERT_TRUE(panel) << Problems();
  testsupport::ExpectMatchesReference(Screenshot(), std::string(PUZZLE_SOURCE_DIR) + "/tests/shell/screen/fixtures/" +
                                                        GetParam().name + ".png");
  EXPECT_EQ(log.Errors(), 0) << Problems();
}

INSTANTIATE_TEST_SUITE_P(States, ScreenPictures,
                         ::testing::Values(PictureCase{"tutorial_mid_move", State::TutorialMidMove},
                                           PictureCase{"skip_ready", State::SkipReady},
                                           PictureCase{"next_shown", State::NextShown}, PictureCase{"hint", State::Hint},
                                           PictureCase{"notch", State::Notch},
                                           PictureCase{"stage_advanced", State::StageAdvanced},
                                           PictureCase{"panel_mid_show", State::PanelMidShow},
                                           PictureCase{"rewarded_ad_open", State::RewardedAdOpen}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screentest
