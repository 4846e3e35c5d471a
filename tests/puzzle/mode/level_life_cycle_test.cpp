// The puzzle mode's level life cycle, played through the mode scene as the game plays it: the start
// (announced while hidden, published, shown a frame later), the stages with and without the stage
// interstitial, the replace and enable conditions, the victory road in its order, once, and restarts
// or a next level at any moment leaving nothing of the old picture behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/clip_animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "puzzle/animation/level_animator.hpp"
#include "puzzle/commands/bounce_zone_opening_scale_command.hpp"
#include "shell/data/sliced_level.hpp"
#include "tests/puzzle/support/mode_test.hpp"

namespace gametest {
namespace {

using GameModes::Sliced::Core::SharedItemControllers;
using Quelvar::Core::CallEvent::CallEvent;

float Alpha(const engine::GameObject& object) { return object.GetComponent<engine::SpriteRenderer>()->GetColor().a; }

class LevelLifeCycle : public ModeTest {
 public:
  // What the listeners of a code would find when it is raised.
  struct Seen {
    std::string code;
    bool pictureActive;
    std::size_t panels;
    std::size_t analytics;
    int vibrations;
    int frame;
  };
  void OnCode(const std::string& code) override {
    ModeTest::OnCode(code);
    auto* controller = world.FindObjectOfType<GameModes::Sliced::Core::SlicedLevelInitialize>();
    SlicedObject* p = controller ? controller->CurrentSlicedObject() : nullptr;
    seen.push_back({code, p && p->GetGameObject().ActiveSelf(), ui ? ui->ShownPanels.size() : 0,
                    CompletedLevels().size() - completedBefore, Vibrations(), frame});
    // The vibrations of the victory road are counted from here.
    if (code == "PreCompleteLevel") device.ClearRecords();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      GameWorldTest::Step();
    }
  }
  // Completion reports before the current case (the kit's analytics file keeps them all).
  std::size_t completedBefore = 0;
  const Seen* Find(const std::string& code) const {
    for (const Seen& s : seen) {
      if (s.code == code) return &s;
    }
    return nullptr;
  }
  engine::GameObject& Child(const std::string& path) {
    engine::Transform* t = Picture()->GetTransform().Find(path);
    EXPECT_TRUE(t) << path;
    return t->GetGameObject();
  }
  int Bounces() const {
    auto* commands = ::Core::CommandPattern::CommandManager::Instance();
    return static_cast<int>(std::count_if(commands->Commands().begin(), commands->Commands().end(), [](const auto& c) {
      return dynamic_cast<GameModes::Sliced::Core::Commands::BounceZoneOpeningScaleCommand*>(c.get()) != nullptr;
    }));
  }
  void PlaceStageZero() {
    Place("wall");
    Step(16);  // the chimney fades in and bounces
    Place("door");
    Step(30);
    Place("chimney");
  }

  std::vector<Seen> seen;
  int frame = 0;
};

// "StartLevel" comes first, while the new picture is still hidden and before the in-level screen is
// shown; the picture shows a frame later. A picture without stages hands the screen all its parts, a
// staged one only its first stage's.
TEST_F(LevelLifeCycle, AStartIsAnnouncedWhileHiddenThenShownWithItsParts) {
  struct Case {
    const char* scene;
    std::size_t publishedParts;
    bool wholeList;
  };
  for (const Case& c : {Case{"FixtureThreeParts", 3, true}, Case{"FixtureStaged", 3, false}}) {
    SCOPED_TRACE(c.scene);
    seen.clear();
    trace.clear();
    Ui().ShownPanels.clear();
    Play(c.scene, 0);
    ASSERT_TRUE(Find("StartLevel"));
    EXPECT_FALSE(Find("StartLevel")->pictureActive);
    EXPECT_EQ(Find("StartLevel")->panels, 0u);
    ASSERT_EQ(Ui().ShownPanels.size(), 1u);
    EXPECT_EQ(Ui().ShownPanels[0].name, "MenuSliced");
    EXPECT_TRUE(Ui().ShownPanels[0].hideOthers);
    EXPECT_FALSE(Picture()->GetGameObject().ActiveSelf());
    Step();
    EXPECT_TRUE(Picture()->GetGameObject().ActiveSelf());
    auto parts = Ui().ObjectParts();
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->size(), c.publishedParts);
    EXPECT_EQ(parts == Picture()->ItemControllers(), c.wholeList);
    EXPECT_EQ(Ui().SequenceSystem(), Picture()->SequenceSystem());
    EXPECT_EQ(Ui().AvailablePositionsSystem(), Picture()->AvailablePositionsSystem());
    world.Destroy(&launcher->GetGameObject());
    launcher = nullptr;
    parts.reset();
    Controller().DestroyLevel();
    Step();
    // The manager's references are weak: a gone picture leaves nothing to start on.
    EXPECT_FALSE(Ui().ObjectParts());
    EXPECT_FALSE(Ui().SequenceSystem());
    EXPECT_FALSE(Ui().AvailablePositionsSystem());
  }
  EXPECT_EQ(log.Errors(), 0);
}

// The rate-us dialog is offered from the tuned level on (the player's level counts from 0), at every
// start until the player has rated, over the in-level screen.
TEST_F(LevelLifeCycle, RateUsIsOfferedFromTheTunedLevelUntilRated) {
  Play("FixtureThreeParts");
  auto* mode = launcher->Bootstrap();
  auto level = engine::Resources::Load<Data::Level::SlicedLevel>("Levels/Sliced/ThreeParts");
  struct Case {
    int level;
    bool rated;
    int levelToShow;
    bool offered;
  };
  for (const Case& c : {Case{1, false, 3, false}, Case{2, false, 3, true}, Case{7, false, 3, true}, Case{7, true, 3, false},
                        Case{0, false, 0, true}, Case{0, false, 1, true}, Case{0, false, 2, false}}) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " rated " << c.rated << " from " << c.levelToShow);
    SetPlayer(c.level, c.rated);
    auto tuning = std::make_shared<SlicedModeData>(*mode->_slicedMode);
    tuning->_levelToShowRateUs = c.levelToShow;
    mode->_slicedMode = tuning;
    Ui().ShownPanels.clear();
    mode->Init(level);
    ASSERT_GE(Ui().ShownPanels.size(), 1u);
    EXPECT_EQ(Ui().ShownPanels[0].name, "MenuSliced");
    bool offered = Ui().ShownPanels.size() == 2 && Ui().ShownPanels[1].name == "RateUs" && !Ui().ShownPanels[1].hideOthers;
    EXPECT_EQ(offered, c.offered);
    Step(2);
  }
}

// The staged fixture from start to its second stage: the enable condition shows the hidden chimney
// and the flowers (with their twin) once, the replace condition turns the window from dark to light
// when wall and door are placed, and the finished stage is locked while the next one opens at once,
// or only when the stage interstitial closes.
TEST_F(LevelLifeCycle, StagesOpenAtOnceOrWhenTheirAdCloses) {
  for (bool adShown : {false, true}) {
    SCOPED_TRACE(adShown ? "interstitial shown" : "no interstitial");
    ShowInterstitials(adShown);
    Play("FixtureStaged");
    auto sprite = [&](const char* name) { return engine::Resources::Load<engine::Sprite>(std::string("Sprites/Fixtures/") + name); };
    engine::GameObject& window = Child("GameRoot/window");
    EXPECT_EQ(window.GetComponent<engine::SpriteRenderer>()->GetSprite(), sprite("window_dark")) << "the base sprite at start";
    EXPECT_FALSE(View("chimney").GetGameObject().ActiveSelf());
    EXPECT_FALSE(Child("GameRoot/flowers").ActiveSelf());
    EXPECT_FALSE(View("roof").GetGameObject().ActiveSelf());
    EXPECT_TRUE(Child("MaskHouse").ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(Child("MaskHouse")), 1.0f) << "faded in";
    EXPECT_FALSE(Child("MaskRoof").ActiveSelf());

    Place("wall");
    EXPECT_TRUE(View("chimney").GetGameObject().ActiveSelf());
    EXPECT_TRUE(Child("GameRoot/flowers").ActiveSelf());
    EXPECT_TRUE(Child("AnimationRoot/flowers").ActiveSelf()) << "the twin";
    EXPECT_LT(Alpha(Child("GameRoot/flowers")), 1.0f);
    EXPECT_EQ(window.GetComponent<engine::SpriteRenderer>()->GetSprite(), sprite("window_dark")) << "one of two placed";
    EXPECT_TRUE(Picture()->_enableConditions.empty()) << "met once, and gone";
    Step(16);
    EXPECT_FLOAT_EQ(Alpha(Child("GameRoot/flowers")), 1.0f);
    Place("door");
    EXPECT_EQ(window.GetComponent<engine::SpriteRenderer>()->GetSprite(), sprite("window_light"));
    Step(30);
    ASSERT_EQ(Picture()->SequenceSystem()->SequenceIndex().Value(), 0);
    Place("chimney", 1);
    while (!Model("chimney").IsCompleted.Value() && frame < 2000) Step();

    EXPECT_EQ(Picture()->SequenceSystem()->SequenceIndex().Value(), 1);
    EXPECT_EQ(LevelSequenceRequests(), 1);
    for (const char* part : {"wall", "door", "chimney"}) EXPECT_FALSE(View(part).GetComponent<engine::BoxCollider>()) << part << " locked";
    EXPECT_EQ(View("roof").GetGameObject().ActiveSelf(), !adShown);
    if (adShown) {
      Step(30);
      EXPECT_FALSE(View("roof").GetGameObject().ActiveSelf()) << "no time-out: the stage waits for the ad";
      CloseShownAds();
      EXPECT_TRUE(View("roof").GetGameObject().ActiveSelf());
    }
    EXPECT_TRUE(View("plank").GetGameObject().ActiveSelf());
    EXPECT_TRUE(Child("MaskRoof").ActiveSelf());
    EXPECT_EQ(Picture()->Mask(), Child("MaskRoof").GetComponent<engine::SpriteRenderer>());
    Step(15);
    EXPECT_LT(Alpha(Child("MaskHouse")), 0.1f) << "the old mask fades out";
    EXPECT_GT(Alpha(Child("MaskRoof")), 0.9f) << "the new mask fades in";
    Step(30);
    EXPECT_FLOAT_EQ(ScaleOf("roof"), Model("roof").ZoneScale);
    EXPECT_EQ(Bounces(), 5) << "every part bounced in once: three at the start, two when their stage opened";
    auto parts = Ui().ObjectParts();
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].View->Name(), "roof");

    Place("roof");
    Place("plank");
    EXPECT_EQ(Picture()->SequenceSystem()->SequenceIndex().Value(), 2);
    EXPECT_EQ(LevelSequenceRequests(), 1) << "the last stage asks for no ad";
    EXPECT_EQ(Picture()->SequenceSystem()->GetActiveMask(), nullptr);
    EXPECT_EQ(Count("PreCompleteLevel"), 1);
    Controller().DestroyLevel();
    world.Destroy(&launcher->GetGameObject());
    launcher = nullptr;
    Step(2);
    trace.clear();
  }
  EXPECT_EQ(log.Errors(), 0);
}

// The victory road in its order: "PreCompleteLevel" (the end view already lined up), then the
// analytics report, the root swap, six ticks over 0.6 s alongside the pulse, then the clips (entry 0,
// whose event gives a heavy impact, then entry 1) or the bob, and "CompleteLevel" once the pulse is
// over; "MoveNextLevel" then completes the mode. Without the pulse "CompleteLevel" follows at once.
TEST_F(LevelLifeCycle, VictoryRunsItsRoadInOrderOnce) {
  struct Case {
    const char* scene;
    std::vector<const char*> parts;
    bool pulse;
    int framesToComplete;  // from "PreCompleteLevel"
    int vibrationsAfter;   // at "CompleteLevel" + 1 s
  };
  // The older fixtures carry no vibration animator: no ticks.
  for (const Case& c : {Case{"FixtureThreeParts", {"wall", "plankA", "plankB"}, true, 37, 0},
                        Case{"FixtureThreeParts", {"wall", "plankA", "plankB"}, false, 0, 0},
                        Case{"FixtureStaged", {}, true, 37, 7}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.pulse ? "" : " without pulse"));
    seen.clear();
    trace.clear();
    completedBefore = CompletedLevels().size();
    Play(c.scene);
    auto* animator = Picture()->GetComponent<Game::Animation::LevelAnimator>();
    animator->_isPlayDefaultAnimation = c.pulse;
    engine::Vector3 rootAt = Picture()->GetTransform().Position();
    if (c.parts.empty()) {
      PlaceStageZero();
      Step(45);
      Place("roof");
      Place("plank", 1);
    } else {
      for (const char* part : c.parts) Place(part, part == c.parts.back() ? 1 : 12);
    }
    for (int i = 0; i < 120 && !Find("CompleteLevel"); ++i) Step();
    ASSERT_TRUE(Find("PreCompleteLevel"));
    ASSERT_TRUE(Find("CompleteLevel"));
    const Seen preSeen = *Find("PreCompleteLevel");
    const Seen completeSeen = *Find("CompleteLevel");
    const Seen* pre = &preSeen;
    const Seen* complete = &completeSeen;
    EXPECT_EQ(pre->analytics, 0u);
    EXPECT_EQ(complete->analytics, 1u);
    EXPECT_EQ(CompletedLevels().back(), c.parts.empty() ? "Staged" : "ThreeParts");
    EXPECT_NEAR(complete->frame - pre->frame, c.framesToComplete, 1);
    EXPECT_FALSE(Child("GameRoot").ActiveSelf());
    EXPECT_TRUE(Child("AnimationRoot").ActiveSelf());
    auto* clips = Picture()->GetComponent<engine::ClipAnimator>();
    if (clips) EXPECT_TRUE(clips->IsPlaying("Celebrate"));
    Step(60);
    // The six ticks are selections; the clip's event gives one heavy impact after them.
    auto vibrations = device.Vibrations();
    ASSERT_EQ(static_cast<int>(vibrations.size()), c.vibrationsAfter);
    if (c.vibrationsAfter == 7) EXPECT_NE(vibrations.back().timings, vibrations.front().timings);
    if (clips) {
      EXPECT_TRUE(clips->IsPlaying("Wave")) << "entry 1 after entry 0";
    } else {
      EXPECT_GT(Picture()->GetTransform().Position().y, rootAt.y + 0.02f) << "the bob";
    }
    EXPECT_EQ(launcher->CompletedModes(), 0);
    CallEvent::Execute("MoveNextLevel", "");
    EXPECT_EQ(launcher->CompletedModes(), 1);

    // A part that completes again later (a late arrival) starts no second road.
    Model(c.parts.empty() ? "roof" : "wall").IsCompleted = true;
    Step(120);
    EXPECT_EQ(Count("PreCompleteLevel"), 1);
    EXPECT_EQ(Count("CompleteLevel"), 1);
    EXPECT_EQ(CompletedLevels().size() - completedBefore, 1u);
    Controller().DestroyLevel();
    world.Destroy(&launcher->GetGameObject());
    launcher = nullptr;
    Step(2);
  }
}

// A restart (or the next level) at any moment of the old picture: the old one goes at once, nothing of
// it resumes or raises anything later, and the new copy starts from stage 0.
TEST_F(LevelLifeCycle, ARestartAtAnyMomentLeavesNothingOfTheOldPicture) {
  struct Case {
    const char* name;
    std::function<void(LevelLifeCycle&)> before;
    int completesBefore;
  };
  const std::vector<Case> cases = {
      {"during the build wait",
       [](LevelLifeCycle& t) {
         t.Step();
         t.Controller().RestartLevel();
         ASSERT_FALSE(t.Picture()->GetGameObject().ActiveSelf());
       },
       0},
      {"during a drag", [](LevelLifeCycle& t) { t.Step(46); t.Pick("wall"); t.Step(5); }, 0},
      {"while the stage ad is open",
       [](LevelLifeCycle& t) {
         t.ShowInterstitials(true);
         t.Step(46);
         t.PlaceStageZero();
         t.Step(20);
       },
       0},
      {"during the pulse",
       [](LevelLifeCycle& t) {
         t.Step(46);
         t.PlaceStageZero();
         t.Step(45);
         t.Place("roof");
         t.Place("plank", 8);
       },
       0},
      {"during the clips",
       [](LevelLifeCycle& t) {
         t.Step(46);
         t.PlaceStageZero();
         t.Step(45);
         t.Place("roof");
         t.Place("plank", 60);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowInterstitials(false);
    trace.clear();
    Play("FixtureStaged", 0);
    c.before(*this);
    EXPECT_EQ(Count("CompleteLevel"), c.completesBefore);
    const int preBefore = Count("PreCompleteLevel");
    const int startsBefore = Count("StartLevel");
    engine::Handle<SlicedObject> old(Picture());
    CallEvent::Execute("RestartLevel", "");
    EXPECT_FALSE(old) << "the old picture is gone at once";
    ASSERT_TRUE(Picture());
    // A finger still down on the old picture lifts onto nothing.
    if (drag.IsPressed()) Expect(drag.Release());
    CloseShownAds();
    Step(200);
    EXPECT_EQ(Count("CompleteLevel"), c.completesBefore);
    EXPECT_EQ(Count("PreCompleteLevel"), preBefore);
    EXPECT_EQ(Count("StartLevel"), startsBefore + 1);
    EXPECT_EQ(Picture()->SequenceSystem()->SequenceIndex().Value(), 0);
    EXPECT_TRUE(View("wall").GetGameObject().ActiveSelf());
    EXPECT_FALSE(View("roof").GetGameObject().ActiveSelf()) << "a closing ad of the old picture opens nothing";
    EXPECT_FALSE(Model("wall").IsCompleted.Value());
    EXPECT_TRUE(Child("GameRoot").ActiveSelf());
    EXPECT_EQ(world.FindObjectsOfType<SlicedObject>(true).size(), 1u);
    Controller().DestroyLevel();
    world.Destroy(&launcher->GetGameObject());
    launcher = nullptr;
    Step(2);
  }
  EXPECT_EQ(log.Errors(), 0);
}

// A level whose template is missing or refused: an error naming the level, nothing built, no
// "StartLevel"; a level of another kind is refused too.
TEST_F(LevelLifeCycle, ALevelWithoutAUsableTemplateBuildsNothing) {
  Play("FixtureThreeParts");
  auto* mode = launcher->Bootstrap();
  auto missing = std::make_shared<Data::Level::SlicedLevel>();
  missing->slicedObject = "Levels/Fixtures/Nowhere";
  mode->Init(missing);
  EXPECT_FALSE(Picture());
  EXPECT_TRUE(log.Contains("The level Nowhere has no usable picture template"));
  mode->Init(std::make_shared<Data::Level::Level>());
  EXPECT_FALSE(Picture());
  EXPECT_TRUE(log.Contains("is not a SlicedLevel"));
  EXPECT_EQ(Count("StartLevel"), 1);
  Step(10);
  EXPECT_FALSE(world.FindObjectOfType<SlicedObject>(true));
}

}  // namespace
}  // namespace gametest
