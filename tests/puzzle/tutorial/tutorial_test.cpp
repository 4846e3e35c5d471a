// The tutorial: the step table over the three-part fixture (in order, out of order, the last part
// out of order, the same list given twice), the step change one frame after a placement, a restart
// on a rebuilt picture, an empty list, the hand's loop on the stepped clock with a press and a
// release anywhere on the screen, and the picture played by dragging where the hand shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/storage/preferences.hpp"
#include "shell/records/player.hpp"
#include "engine/render/render_system.hpp"
#include "tests/puzzle/tutorial/tutorial_scene.hpp"
#include "tests/support/reference_image.hpp"

namespace gametest {
namespace {

using Game::Data::Player;

class Tutorial : public TutorialScene {
 protected:
  Tutorial() {
    Load("ThreeParts");
    tutorial.manager->StepCompleted.Add(engine::Event<>::Handler([this] { ++steps; }));
  }
  int steps = 0;
};

struct StepCase {
  const char* name;
  std::vector<std::string> order;
  // The part the hand presses on after each placement (the last: where it stopped).
  std::vector<std::string> shownAfter;
  bool givenTwice;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class TutorialSteps : public Tutorial, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TutorialSteps, EachPlacementCountsOnceAndTheHandShowsTheFirstUnfinishedPart) {
  const StepCase& c = GetParam();
  tutorial.manager->InitTutorial(picture->ItemControllers());
  if (c.givenTwice) tutorial.manager->InitTutorial(picture->ItemControllers());
  Step();
  EXPECT_EQ(Pressed(*tutorial.stage), "wall");

  for (size_t i = 0; i < c.order.size(); ++i) {
    SCOPED_TRACE(c.order[i]);
    PlacePart(c.order[i]);
    EXPECT_EQ(tutorial.manager->TutorialStepIndex(), static_cast<int>(i + 1));
    EXPECT_EQ(steps, static_cast<int>(i + 1));
    EXPECT_EQ(Pressed(*tutorial.stage), c.shownAfter[i]);
    const bool last = i + 1 == c.order.size();
    EXPECT_EQ(Player::TutorialCompleted(), last);
    EXPECT_EQ(tutorial.stage->IsCompleted(), last);
  }
  EXPECT_EQ(engine::Preferences::GetString("Tutorial"), "true") << "the flag is saved";
  // The stopped hand stays stopped: no loop brings it back.
  Step(200);
  EXPECT_LT(tutorial.Alpha(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, TutorialSteps,
                         ::testing::Values(StepCase{"InOrder", {"wall", "plankA", "plankB"}, {"plankA", "plankB", "plankB"}, false},
                                           StepCase{"OutOfOrder", {"plankA", "wall", "plankB"}, {"wall", "plankB", "plankB"}, false},
                                           StepCase{"LastPartOutOfOrder", {"plankB", "wall", "plankA"}, {"wall", "plankA", "plankA"}, false},
                                           StepCase{"SameListTwice", {"wall", "plankA", "plankB"}, {"plankA", "plankB", "plankB"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records, at the end of every frame, the part the tutorial hand presses on.
class PressProbe : public engine::Component {
 public:
  TutorialStage* stage = nullptr;
  std::vector<std::pair<int, std::string>> changes;

 protected:
  void LateUpdate() override {
    const engine::Transform* t = stage->StartTransform();
    std::string name = t ? t->GetGameObject().Name() : "none";
    if (changes.empty() || changes.back().second != name) changes.emplace_back(engine::Time::FrameCount(), name);
  }
};

TEST_F(Tutorial, TheHandMovesOnOneFrameAfterThePlacement) {
  tutorial.manager->InitTutorial(picture->ItemControllers());
  auto* probe = world.CreateGameObject("probe")->AddComponent<PressProbe>();
  probe->stage = tutorial.stage;
  int placedAt = -1;
  Model("wall").IsCompleted.OnValueChanged.Add(engine::Event<bool>::Handler([&placedAt](bool done) {
    if (done && placedAt < 0) placedAt = engine::Time::FrameCount();
  }));
  PlacePart("wall");
  ASSERT_GE(placedAt, 0);
  ASSERT_EQ(probe->changes.size(), 2u);
  EXPECT_EQ(probe->changes[1], (std::pair<int, std::string>{placedAt + 1, "plankA"}));
}

TEST_F(Tutorial, ARestartStartsAgainOnTheRebuiltPartsAndTheOldOnesMoveNothing) {
  tutorial.manager->InitTutorial(picture->ItemControllers());
  PlacePart("wall");
  ASSERT_EQ(tutorial.manager->TutorialStepIndex(), 1);

  GameModes::Sliced::Core::SharedItemControllers old = picture->ItemControllers();
  world.Destroy(&picture->GetGameObject());
  Step();
  Load("ThreeParts");
  tutorial.manager->InitTutorial(picture->ItemControllers());
  Step();
  EXPECT_EQ(tutorial.manager->TutorialStepIndex(), 0);
  EXPECT_EQ(Pressed(*tutorial.stage), "wall");
  EXPECT_EQ(tutorial.stage->StartTransform(), &PartTransform("wall")) << "the new picture's wall";

  const int before = steps;
  for (const auto& t : *old) t.Model->IsCompleted = true;
  Step(2);
  EXPECT_EQ(steps, before) << "the old parts are not listened to";
  EXPECT_EQ(tutorial.manager->TutorialStepIndex(), 0);
  EXPECT_FALSE(Player::TutorialCompleted());

  for (const char* part : {"wall", "plankA", "plankB"}) PlacePart(part);
  EXPECT_TRUE(Player::TutorialCompleted());
}

TEST_F(Tutorial, AnEmptyOrMissingListStartsNothingWithAWarning) {
  for (const auto& list : {std::make_shared<GameModes::Sliced::Core::ItemControllersList>(), GameModes::Sliced::Core::SharedItemControllers()}) {
    const int warnings = log.Warnings();
    tutorial.manager->InitTutorial(list);
    EXPECT_EQ(log.Warnings(), warnings + 1);
    Step(90);
    EXPECT_FALSE(tutorial.Shown());
    EXPECT_EQ(tutorial.stage->StartTransform(), nullptr);
  }
  PlacePart("wall");
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(Player::TutorialCompleted());
  EXPECT_EQ(log.Errors(), 0);
}

// ---- the hand on the stepped clock ----

// What the hand looked like in one frame.
struct HandFrame {
  int frame;
  bool shown;
  float alpha;
  engine::Vector2 at;
};

class TutorialHand : public Tutorial {
 protected:
  // Steps `frames` frames, recording the hand after each.
  std::vector<HandFrame> Record(int frames) {
    std::vector<HandFrame> out;
    for (int i = 0; i < frames; ++i) {
      Step();
      out.push_back({engine::Time::FrameCount(), tutorial.Shown(), tutorial.Alpha(), tutorial.At()});
    }
    return out;
  }
  // The first recorded frame (from `from` on) for which `test` holds; -1 for none.
  template <class F>
  static int First(const std::vector<HandFrame>& frames, int from, F test) {
    for (const HandFrame& f : frames) {
      if (f.frame >= from && test(f)) return f.frame;
    }
    return -1;
  }
  static bool Near(engine::Vector2 a, engine::Vector2 b, float d = 0.5f) { return std::abs(a.x - b.x) < d && std::abs(a.y - b.y) < d; }
};

TEST_F(TutorialHand, LoopsWithItsTimingsFromThePressToTheReleaseAndAgain) {
  const int start = engine::Time::FrameCount();
  tutorial.manager->InitTutorial(picture->ItemControllers());
  const engine::Vector2 from = OnCanvas(PartTransform("wall"));
  const engine::Vector2 to = OnCanvas(*tutorial.stage->SecondTransform());
  ASSERT_FALSE(Near(from, to, 10));
  std::vector<HandFrame> frames = Record(200);

  // 0.5 s before the first press: the hand is off until then.
  const int pressed = First(frames, 0, [](const HandFrame& f) { return f.shown; });
  EXPECT_EQ(pressed - start, 30);
  EXPECT_TRUE(Near(frames[pressed - start - 1].at, from));
  // It stays on the part for 30 frames, then moves for 1 s.
  const int moving = First(frames, pressed, [&](const HandFrame& f) { return !Near(f.at, from); });
  EXPECT_EQ(moving - pressed, 30);
  const int arrived = First(frames, moving, [&](const HandFrame& f) { return Near(f.at, to, 0.01f); });
  EXPECT_NEAR(arrived - moving, 60, 1);
  // "Press" faded it in; "UnPress" fades it out half a second after the move began.
  EXPECT_GT(frames[moving - start - 2].alpha, 0.99f);
  const int lifting = First(frames, moving, [](const HandFrame& f) { return f.alpha < 0.99f; });
  EXPECT_NEAR(lifting - moving, 30, 1);
  // 0.75 s after the release the next loop puts it back on the part.
  const int again = First(frames, lifting, [&](const HandFrame& f) { return Near(f.at, from); });
  EXPECT_NEAR(again - lifting, 45, 1);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TutorialHand, APressAnywhereStopsTheLoopAndTheReleaseResumesItASecondLater) {
  tutorial.manager->InitTutorial(picture->ItemControllers());
  const engine::Vector2 from = OnCanvas(PartTransform("wall"));
  Step(45);  // pressed, waiting on the part
  ASSERT_TRUE(tutorial.Shown());
  ASSERT_TRUE(drag.Press({20, 940}).Ok());  // the top-left corner, away from every part
  std::vector<HandFrame> held = Record(180);
  EXPECT_LT(held.back().alpha, 0.01f) << "lifted at the press";
  EXPECT_EQ(First(held, held[20].frame, [](const HandFrame& f) { return f.alpha > 0.01f; }), -1) << "no loop while the finger is down";

  const int release = engine::Time::FrameCount() + 1;
  ASSERT_TRUE(drag.Release().Ok());
  tutorial.hand->SetAnchoredPosition({0, 0});
  std::vector<HandFrame> after = Record(90);
  const int back = First(after, 0, [&](const HandFrame& f) { return Near(f.at, from); });
  EXPECT_EQ(back - release, 60) << "1.0 s after the release";
}

TEST_F(TutorialHand, APlayBetweenPressAndReleaseKeepsItsOwnLoop) {
  tutorial.manager->InitTutorial(picture->ItemControllers());
  Step(45);
  ASSERT_TRUE(drag.Press({20, 940}).Ok());
  Step(10);
  const int played = engine::Time::FrameCount();
  tutorial.manager->InitTutorial(picture->ItemControllers());
  tutorial.hand->SetAnchoredPosition({0, 0});
  Step(10);
  ASSERT_TRUE(drag.Release().Ok());
  const engine::Vector2 from = OnCanvas(PartTransform("wall"));
  std::vector<HandFrame> after = Record(90);
  const int back = First(after, 0, [&](const HandFrame& f) { return Near(f.at, from); });
  EXPECT_EQ(back - played, 30) << "the loop of the Play, 0.5 s after it; the release adds none";
}

TEST_F(TutorialHand, DraggingWhereTheHandShowsPlaysThePicture) {
  tutorial.manager->InitTutorial(picture->ItemControllers());
  for (const char* part : {"wall", "plankA", "plankB"}) {
    SCOPED_TRACE(part);
    // The canvas spans the screen without scaling: its units are the screen's pixels.
    std::vector<HandFrame> loop = Record(150);
    const int pressed = First(loop, 0, [](const HandFrame& f) { return f.shown && f.alpha > 0.99f; });
    ASSERT_GE(pressed, 0);
    const engine::Vector2 from = loop[pressed - loop.front().frame].at;
    const int moving = First(loop, pressed, [&](const HandFrame& f) { return !Near(f.at, from); });
    ASSERT_GE(moving, 0);
    ASSERT_LT(moving + 60 - loop.front().frame, static_cast<int>(loop.size()));
    const engine::Vector2 rest = loop[moving + 60 - loop.front().frame].at;  // where the move ends
    ASSERT_TRUE(drag.Press(from).Ok());
    ASSERT_TRUE(drag.MoveTo(rest).Ok());
    ASSERT_TRUE(Wiggle(rest, 30).Ok());
    ASSERT_TRUE(drag.Release().Ok());
    Step(20);
    EXPECT_TRUE(Model(part).IsCompleted.Value());
  }
  EXPECT_TRUE(Game::Data::Player::TutorialCompleted());
}

TEST_F(TutorialHand, MidMoveLooksAsCommitted) {
  tutorial.manager->InitTutorial(picture->ItemControllers());
  Step(90);  // half a second into the move from the wall to its place
  testsupport::ExpectMatchesReference(engine::RenderSystem::Of(world).RenderScreen().ToImage(),
                                      std::string(PUZZLE_SOURCE_DIR) + "/tests/puzzle/fixtures/tutorial_mid_move.png");
}

TEST_F(TutorialHand, EndsItsLoopWhenThePartGoesWhileItPresses) {
  tutorial.manager->InitTutorial(picture->ItemControllers());
  Step(45);  // pressed on the part, before the move to its marker
  world.Destroy(&picture->GetGameObject());
  Step(120);
  EXPECT_LT(tutorial.Alpha(), 0.01f) << "lifted, not left pressed over nothing";
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace gametest
