// The hints: the target table (own place, first free shared cell, nothing left), the move on after
// each completion, a second "Hint" leaving the first's subscriptions and markers, a finished part
// completed again, hints during the tutorial, and a staged picture whose list follows its stages.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "shell/screen/game_ui_manager.hpp"
#include "shell/preloader.hpp"
#include "tests/puzzle/tutorial/tutorial_scene.hpp"

namespace gametest {
namespace {

// Drives the hint hand over pictures loaded by name. A test loads a level, places parts by
// dragging, asks for a hint, then reads from the stage which part is pressed and where the hand
// goes. Hint() gives the manager the picture's part list and its places and runs one frame, so it
// needs a loaded picture. Completions come back through the manager's StepCompleted event into
// `steps`. The stage itself changes a frame after a completion, so its state is checked after a
// Step or a drag.
class Hints : public TutorialScene {
 protected:
  Hints() { hints.manager->StepCompleted.Add(engine::Event<>::Handler([this] { ++steps; })); }

  void Hint() {
    hints.manager->InitHints(picture->ItemControllers(), picture->AvailablePositionsSystem());
    Step();
  }
  // The world point the hint hand moves to; far away without one.
  engine::Vector3 Target() const {
    const engine::Transform* t = hints.stage->SecondTransform();
    return t ? t->Position() : engine::Vector3{1e6f, 1e6f, 0};
  }
  static bool SamePoint(engine::Vector3 a, engine::Vector3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }
  int LiveMarkers() const {
    int n = 0;
    // An entry whose object has been destroyed yields null and adds nothing, so the count covers
    // markers that still exist.
    for (const auto& m : hints.manager->TempObjects()) n += m.Get() != nullptr;
    return n;
  }

  int steps = 0;
};

struct TargetCase {
  const char* name;
  const char* level;
  // Drags before the hint: {part, the part whose place it goes to}.
  std::vector<std::pair<std::string, std::string>> before;
  // The part shown and the part whose place is the target; "none": the hint stage stops.
  std::string shown;
  // Read only when a part is shown: the "none" branch never looks up a place.
  std::string targetOf;
};
// gtest finds this by argument lookup and prints the case's name in failures instead of the
// struct's bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class HintTargets : public Hints, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(HintTargets, TheHandShowsTheFirstUnfinishedPartAndWhereItGoes) {
  const TargetCase& c = GetParam();
  Load(c.level);
  for (const auto& [part, place] : c.before) {
    // DragTo rather than PlacePart, because a part may go to another part's place: windowR dropped
    // on windowL's cell must count as completed too.
    DragTo(part, PlaceOf(place));
    ASSERT_TRUE(Model(part).IsCompleted.Value()) << part;
  }
  Hint();
  if (c.shown == "none") {
    EXPECT_TRUE(hints.stage->IsCompleted());
    EXPECT_FALSE(hints.manager->CurrentPair().View.Get());
    EXPECT_EQ(LiveMarkers(), 0);
    // The other branch sees the hand within 40 frames, so 120 would reveal one that still came up
    // late.
    Step(120);
    EXPECT_FALSE(hints.Shown());
  } else {
    EXPECT_EQ(Pressed(*hints.stage), c.shown);
    EXPECT_TRUE(SamePoint(Target(), PlaceOf(c.targetOf))) << "target " << Target().x << ", " << Target().y;
    // The hand is not up at once: in the tutorial's timing test it appears 30 frames after the
    // start.
    Step(40);
    EXPECT_TRUE(hints.Shown());
  }
  EXPECT_EQ(OwnErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HintTargets,
    ::testing::Values(TargetCase{"OwnPlace", "SharedCells", {}, "house", "house"},
                      // windowL's own cell is taken by windowR: it is shown the other cell of its group.
                      TargetCase{"FirstFreeSharedCell", "SharedCells", {{"house", "house"}, {"windowR", "windowL"}}, "windowL", "windowR"},
                      TargetCase{"AllFinished", "ThreeParts", {{"wall", "wall"}, {"plankA", "plankA"}, {"plankB", "plankB"}}, "none", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hints, MoveOnAfterEveryCompletionUntilNoPartIsLeft) {
  Load("ThreeParts");
  Hint();
  EXPECT_EQ(Pressed(*hints.stage), "wall");
  PlacePart("wall");
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Pressed(*hints.stage), "plankA");
  EXPECT_TRUE(SamePoint(Target(), PlaceOf("plankA")));
  // Placed out of turn, plankB raises the count from 1 to 2 but leaves the hand on plankA.
  PlacePart("plankB");
  EXPECT_EQ(Pressed(*hints.stage), "plankA") << "plankA is still the first unfinished part";
  EXPECT_FALSE(hints.stage->IsCompleted());
  PlacePart("plankA");
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(hints.stage->IsCompleted());
}

TEST_F(Hints, ASecondHintLeavesTheFirstOnesSubscriptionsAndMarkers) {
  Load("ThreeParts");
  PlacePart("wall");
  Hint();
  Hint();
  EXPECT_EQ(LiveMarkers(), 1) << "the first hint's marker is gone";
  PlacePart("plankA");
  EXPECT_EQ(steps, 1) << "one completion, one step, also for a part finished before the first hint";
  // Writing true over true still raises the event. Two Hint() calls must not have subscribed
  // twice, or the count would go from 1 to 3.
  Model("wall").IsCompleted = true;
  Step(2);
  EXPECT_EQ(steps, 2) << "the finished wall is listened to once";
  EXPECT_EQ(Pressed(*hints.stage), "plankB");
}

TEST_F(Hints, AFinishedPartCompletedAgainShowsTheCurrentPartAgain) {
  Load("ThreeParts");
  PlacePart("wall");
  Hint();
  const engine::Transform* marker = hints.stage->SecondTransform();
  Model("wall").IsCompleted = true;
  // The event fires inside the assignment, before any frame runs, while the stage still holds the
  // old marker.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(hints.stage->SecondTransform(), marker) << "the step waits a frame";
  Step();
  EXPECT_EQ(Pressed(*hints.stage), "plankA");
  EXPECT_NE(hints.stage->SecondTransform(), marker) << "shown afresh";
  Model("wall").IsCompleted = false;
  Step(2);
  EXPECT_EQ(steps, 1) << "a false value moves nothing";
}

TEST_F(Hints, DuringTheTutorialBothHandsFollowTheirOwnLists) {
  Load("ThreeParts");
  tutorial.manager->InitTutorial(picture->ItemControllers());
  // The tutorial already listens and counts plankB, whereas the hints start after it and meet it
  // as a finished part. Both then have wall and plankA left.
  PlacePart("plankB");
  Hint();
  EXPECT_EQ(Pressed(*tutorial.stage), "wall");
  EXPECT_EQ(Pressed(*hints.stage), "wall");
  PlacePart("wall");
  EXPECT_EQ(Pressed(*tutorial.stage), "plankA");
  EXPECT_EQ(Pressed(*hints.stage), "plankA");
  Step(40);
  EXPECT_TRUE(tutorial.Shown());
  EXPECT_TRUE(hints.Shown());
  PlacePart("plankA");
  EXPECT_TRUE(tutorial.stage->IsCompleted());
  EXPECT_TRUE(hints.stage->IsCompleted());
  EXPECT_TRUE(Game::Data::Player::TutorialCompleted());
}

TEST_F(Hints, OnAStagedPictureFollowTheListOfTheCurrentStage) {
  Preloader::GameUIManager = std::make_shared<GameUIManager>(world);
  Load("Staged");
  auto stageParts = [] { return Preloader::GameUIManager->ObjectParts(); };
  // Asked anew at each hint, so the second hint gets the list of the stage reached by then, not
  // the one the first hint used.
  auto hint = [&] {
    hints.manager->InitHints(stageParts(), picture->AvailablePositionsSystem());
    Step();
  };
  hint();
  EXPECT_EQ(Pressed(*hints.stage), "wall");
  for (const char* part : {"wall", "door", "chimney"}) PlacePart(part);
  EXPECT_TRUE(hints.stage->IsCompleted()) << "the first stage's list is done";
  Step(30);
  hint();
  EXPECT_EQ(Pressed(*hints.stage), "roof");
  EXPECT_TRUE(SamePoint(Target(), PlaceOf("roof")));
  EXPECT_EQ(OwnErrors(), 0);
}

TEST_F(Hints, ManagersThatAreGoneHearNothingOfTheParts) {
  Load("ThreeParts");
  tutorial.manager->InitTutorial(picture->ItemControllers());
  Hint();
  // The holder carries both stage and manager, so the rig's pointers to them are not used from
  // here on; only the fixture's counter and the player's flag are read.
  world.Destroy(&tutorial.manager->GetGameObject());
  world.Destroy(&hints.manager->GetGameObject());
  Step();
  PlacePart("wall");
  Model("wall").IsCompleted = true;
  Step(2);
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(Game::Data::Player::TutorialCompleted());
  EXPECT_EQ(OwnErrors(), 0);
}

}  // namespace
}  // namespace gametest
