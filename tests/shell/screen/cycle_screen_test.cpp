// The in-level screen over the fixture level cycle, played as a player plays it: the first level by
// dragging each part from where the tutorial's hand presses to where it lets go, then Next to the
// second; a reset mid-tutorial; a skip watched and one closed early. Every touch goes through the
// input phase and the UI's event system (devtools::DragDriver).

#include <gtest/gtest.h>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/text_label.hpp"
#include "puzzle/tutorial/tutorial_stage.hpp"
#include "shell/records/player.hpp"
#include "shell/screen/menu_sliced_panel.hpp"
#include "tests/shell/support/cycle_fixture.hpp"

namespace shelltest {
namespace {

class CycleScreen : public CycleFixture {
 protected:
  // Starts the cycle and waits (bounded) until the screen is up.
  void StartWithScreen() {
    ASSERT_NO_FATAL_FAILURE(StartCycle());
    driver = std::make_unique<devtools::DragDriver>(World());
    for (int i = 0; i < 120 && !Screen(); ++i) Step();
    ASSERT_TRUE(Screen()) << "MenuSliced never came up";
    Step(30);
  }
  Game::Ui::MenuSlicedPanel* Screen() { return World().FindObjectOfType<Game::Ui::MenuSlicedPanel>(); }
  engine::GameObject* Find(const std::string& path) {
    engine::Transform* t = Screen() ? Screen()->GetGameObject().GetTransform().Find(path) : nullptr;
    return t ? &t->GetGameObject() : nullptr;
  }
  engine::Vector2 Centre(const std::string& path) {
    engine::GameObject* o = Find(path);
    EXPECT_TRUE(o) << path;
    if (!o) return {};
    const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Tap(const std::string& path) {
    devtools::DragResult r = driver->Tap(Centre(path));
    ASSERT_TRUE(r.Ok()) << r.failure;
  }
  std::string Label() {
    engine::GameObject* o = Find("Root/SafeArea/TopBar/LevelText");
    return o ? o->GetComponent<engine::TextLabel>()->GetText() : "";
  }
  GameModes::Sliced::Tutorial::TutorialStage* Hand(const char* rig) {
    engine::GameObject* o = Find(std::string("Root/Hands/") + rig);
    return o ? o->GetComponent<GameModes::Sliced::Tutorial::TutorialStage>() : nullptr;
  }
  // Waits (bounded) until the hand shows a part, and returns the part's name ("" when it shows none).
  std::string WaitForHand(const char* rig) {
    for (int i = 0; i < 120; ++i) {
      auto* stage = Hand(rig);
      if (stage && !stage->IsCompleted() && stage->StartTransform() && stage->SecondTransform()) {
        return stage->StartTransform()->GetGameObject().Name();
      }
      Step();
    }
    return "";
  }
  engine::Vector2 ScreenPoint(engine::Vector3 world) {
    engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The finger does what the hand shows: down where it presses, along its move, up where it lets go.
  // The held part rides above the finger, so near the end the finger comes lower by the part's
  // offset from the hand's end point, as a player's does.
  void FollowTheHand(const char* rig) {
    auto* stage = Hand(rig);
    ASSERT_TRUE(stage && stage->StartTransform() && stage->SecondTransform());
    engine::Transform* part = stage->StartTransform();
    const engine::Vector3 to = stage->SecondTransform()->Position();
    devtools::DragResult r = driver->Press(ScreenPoint(part->Position()));
    engine::Vector3 finger = to;
    for (int move = 0; move < 3 && r.Ok(); ++move) {
      r = driver->MoveToWorld(finger);
      if (r.Ok()) r = driver->Hold(10);
      const engine::Vector3 at = part->Position();
      finger = finger + engine::Vector3{to.x - at.x, to.y - at.y, 0};
    }
    if (r.Ok()) r = driver->Release();
    ASSERT_TRUE(r.Ok()) << r.failure;
    Step(30);
  }
  engine::CanvasGroup* Group(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
  }

  std::unique_ptr<devtools::DragDriver> driver;
};

TEST_F(CycleScreen, TheFirstLevelIsPlayedWhereTheHandShowsThenNextGoesToTheSecond) {
  ASSERT_NO_FATAL_FAILURE(StartWithScreen());
  EXPECT_EQ(Label(), "Level 1");
  std::vector<std::string> shown;
  for (int step = 0; step < 8 && !Game::Data::Player::TutorialCompleted(); ++step) {
    const std::string part = WaitForHand("TutorialRig");
    if (part.empty()) break;
    shown.push_back(part);
    ASSERT_NO_FATAL_FAILURE(FollowTheHand("TutorialRig"));
  }
  EXPECT_TRUE(Game::Data::Player::TutorialCompleted()) << "the hand's drags finished the tutorial";
  ASSERT_FALSE(shown.empty());
  auto* next = Group("Root/Next");
  ASSERT_TRUE(next);
  for (int i = 0; i < 240 && next->Alpha() < 1.0f; ++i) Step();
  ASSERT_EQ(next->Alpha(), 1.0f) << "Next never came in";
  Tap("Root/Next");
  for (int i = 0; i < 240 && Game::Data::Player::Level() == 0; ++i) Step();
  EXPECT_EQ(Game::Data::Player::Level(), 1);
  EXPECT_EQ(Count(TypeCallEventCommands::MoveNextLevel), 1);
  Step(60);
  EXPECT_EQ(Label(), "Level 2");
  EXPECT_LT(next->Alpha(), 0.01f);
  EXPECT_EQ(log.Errors(), 0);
}

// A reset during the tutorial rebuilds the level and starts the tutorial again from its first part;
// the tutorial text comes back.
TEST_F(CycleScreen, AResetMidTutorialStartsTheTutorialAgain) {
  ASSERT_NO_FATAL_FAILURE(StartWithScreen());
  const std::string first = WaitForHand("TutorialRig");
  ASSERT_FALSE(first.empty());
  ASSERT_NO_FATAL_FAILURE(FollowTheHand("TutorialRig"));
  const std::string second = WaitForHand("TutorialRig");
  EXPECT_NE(second, first) << "the hand moved on";
  auto* text = Find("Root/TutorialText")->GetComponent<engine::TextLabel>();
  EXPECT_LT(text->GetColor().a, 0.01f) << "the text went at the first step";
  Tap("Root/SafeArea/TopBar/Reset");
  EXPECT_EQ(WaitForHand("TutorialRig"), first);
  Step(30);
  EXPECT_NEAR(text->GetColor().a, 0.7f, 1e-3f);
  EXPECT_EQ(Game::Data::Player::Level(), 0);
  EXPECT_FALSE(Game::Data::Player::TutorialCompleted());
  EXPECT_EQ(log.Errors(), 0);
}

// On the skip level (the second): an ad closed early buys nothing; one watched to the end shows the
// hint's hand on the first unfinished part.
TEST_F(CycleScreen, SkipClosedEarlyBuysNothingAndWatchedShowsAHint) {
  ASSERT_NO_FATAL_FAILURE(StartWithScreen());
  CompletePicture();
  for (int i = 0; i < 240 && Group("Root/Next")->Alpha() < 1.0f; ++i) Step();
  Tap("Root/Next");
  for (int i = 0; i < 240 && Game::Data::Player::Level() == 0; ++i) Step();
  ASSERT_EQ(Game::Data::Player::Level(), 1);
  Step(90);
  ASSERT_EQ(Group("Root/SafeArea/TopBar/Skip")->Alpha(), 1.0f) << "the skip button shows from the second level";

  Library().Silence("onRewardedClosed");
  Tap("Root/SafeArea/TopBar/Skip");
  Step(5);
  EXPECT_EQ(Library().CountOf("showRewarded"), 1);
  Library().Emit("onRewardedClosed", engine::JavaArgs::Of(false));
  Step(30);
  EXPECT_EQ(WaitForHand("HintRig"), "") << "closed early: no hint";
  Library().Restore("onRewardedClosed");

  Step(60);  // the button polls the kit again
  Tap("Root/SafeArea/TopBar/Skip");
  EXPECT_EQ(Library().CountOf("showRewarded"), 2);
  const std::string hinted = WaitForHand("HintRig");
  EXPECT_FALSE(hinted.empty()) << "watched: the hint shows a part";
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace shelltest
