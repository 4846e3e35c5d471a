// The stage progress widget over the shipped widgets (2 to 5 circles) on a canvas: the choice table
// (3 stages with and without the extra circle, no fit), the line and the circle of one advance on
// the stepped clock, a second Init for the next level, widgets that lack circles or a circle image,
// the fade-out, the look of a widget one stage on, and a staged fixture picture played to its second
// stage.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/prefab.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "puzzle/stages/sequence_system.hpp"
#include "shell/shell_types.hpp"
#include "shell/stage_widget/sequence_progress.hpp"
#include "shell/stage_widget/sequence_progress_data.hpp"
#include "shell/stage_widget/sequence_progress_initialize.hpp"
#include "engine/render/render_system.hpp"
#include "tests/puzzle/support/picture_test.hpp"
#include "tests/support/reference_image.hpp"

namespace gametest {
namespace {

using GameModes::Sliced::Core::SequenceSystem;
using GameModes::Sliced::Core::SlicedSequenceConditions;
using GameModes::Sliced::Core::UI::SequenceProgress;
using GameModes::Sliced::Core::UI::SequenceProgressData;
using GameModes::Sliced::Core::UI::SequenceProgressInitialize;

// The chooser is given a SequenceSystem and its data, takes the widget whose circle count equals
// the stages plus one for the extra part, and fades it in. From then on the widget follows the
// system's stage index: a rise first stretches the line to the next circle and then colours that
// circle. The tests raise the index themselves or play a picture, step the clock at 60 frames a
// second and read the widgets' colours, line width, alpha and active state. All the widgets hang
// on one canvas and stay in the chooser's list, so a test can also see that the unchosen ones are
// hidden.
class StageWidget : public PictureTest {
 protected:
  StageWidget() {
    // Has to come before the loop below loads prefabs that contain these types.
    RegisterShellTypes();
    canvas = world.CreateGameObject("Canvas");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    canvas->AddComponent<engine::Canvas>();
    chooser = engine::GameObject::Create("Progress", canvas->GetTransform())->AddComponent<SequenceProgressInitialize>();
    for (int circles = 2; circles <= 5; ++circles) widgets.push_back(Widget("StageProgress" + std::to_string(circles)));
    // The chooser gets handles to the same objects, in rising order of circles; a test that wants
    // another widget tried first inserts it at the front.
    for (SequenceProgress* w : widgets) chooser->_progressElements.emplace_back(w);
  }

  SequenceProgress* Widget(const std::string& name) {
    auto prefab = engine::Resources::Load<engine::Prefab>("UI/StageProgress/" + name);
    EXPECT_TRUE(prefab) << name << " is missing";
    // A missing prefab gives a widget without circles instead of null, so the set-up can finish
    // and the test fails with the name of the prefab.
    if (!prefab) return engine::GameObject::Create(name, canvas->GetTransform())->AddComponent<SequenceProgress>();
    return engine::Instantiate(*prefab, &canvas->GetTransform())->GetComponent<SequenceProgress>();
  }
  // Looks only among the shipped widgets of the set-up, so a further copy made by a test is not
  // returned even if its circle count is the same.
  SequenceProgress* WithCircles(int n) const {
    for (SequenceProgress* w : widgets) {
      if (w->CirclesCount() == n) return w;
    }
    return nullptr;
  }
  // The stages are empty conditions without items: nothing finishes them, and the index moves only
  // when a test writes it.
  static std::shared_ptr<SequenceSystem> Stages(int count) {
    SequenceSystem::Stages stages;
    for (int i = 0; i < count; ++i) stages.push_back(std::make_shared<SlicedSequenceConditions>());
    return std::make_shared<SequenceSystem>(stages, GameModes::Sliced::Core::WeakItemControllers(), 0.1f, 0.1f);
  }
  static std::shared_ptr<SequenceProgressData> Data(bool additional) {
    auto data = std::make_shared<SequenceProgressData>();
    data->AdditionalProgressPart = additional;
    return data;
  }
  // The system's stage rises by one, as a finished stage raises it.
  void Advance(SequenceSystem& system, int settle = 40) {
    // Assigning the index is what notifies the widget. The default of 40 frames outlasts the 0.3 s
    // of the line and the 0.25 s of the circle, 33 frames together.
    system.SequenceIndex() = system.SequenceIndex().Value() + 1;
    Step(settle);
  }

  // Compares red, green and blue with the active colour to within a thousandth, so a circle still
  // changing colour does not count as lit. Alpha is left out because the fade is tested
  // separately.
  static bool Lit(const SequenceProgress& w, int circle) {
    const engine::Color c = w._sequenceCircles[circle].FrontCircle->GetColor();
    const engine::Color lit = w._frontActiveCircleColor;
    return std::abs(c.r - lit.r) < 1e-3f && std::abs(c.g - lit.g) < 1e-3f && std::abs(c.b - lit.b) < 1e-3f;
  }
  static int LitCount(const SequenceProgress& w) {
    int n = 0;
    for (int i = 0; i < w.CirclesCount(); ++i) n += Lit(w, i);
    return n;
  }
  // The width as a part of the full line: 0 at the first circle and 1 at the last. With n circles
  // each stage adds 1/(n-1).
  static float LineShare(const SequenceProgress& w) { return w._line->GetRect().width / w._lineSize; }
  // Asks for the whole parent chain, so a widget under an inactive parent would not count as
  // shown.
  static bool Shown(const SequenceProgress& w) { return w.GetGameObject().ActiveInHierarchy(); }
  static float Alpha(const SequenceProgress& w) { return w.GetComponent<engine::CanvasGroup>()->Alpha(); }
  int ShownCount() const {
    int n = 0;
    for (SequenceProgress* w : widgets) n += Shown(*w);
    return n;
  }

  engine::GameObject* canvas = nullptr;
  SequenceProgressInitialize* chooser = nullptr;
  std::vector<SequenceProgress*> widgets;
};

struct ChoiceCase {
  const char* name;
  int stages;
  bool additional;
  int chosenCircles;  // 0: none fits
  // After each stage rise: circles lit, the line's share, "End of sequence in UI" lines so far.
  struct After {
    int lit;
    float line;
    int endLines;
  };
  // One entry for each rise, played in order on the same widget; the log count in an entry
  // includes the earlier rises.
  std::vector<After> afterEachRise;
};
// GoogleTest finds this by argument lookup and prints the row's name in messages instead of its
// raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class StageWidgetChoice : public StageWidget, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StageWidgetChoice, TheFittingWidgetFadesInAndFollowsTheStages) {
  const ChoiceCase& c = GetParam();
  auto system = Stages(c.stages);
  chooser->Init(system, Data(c.additional));
  // Half a second, long enough for the fade-in to end.
  Step(30);
  SequenceProgress* chosen = c.chosenCircles ? WithCircles(c.chosenCircles) : nullptr;
  // When nothing fits both sides are null, so the same check covers that row.
  EXPECT_EQ(chooser->Chosen(), chosen);
  EXPECT_EQ(ShownCount(), chosen ? 1 : 0);
  if (chosen) {
    EXPECT_TRUE(Shown(*chosen));
    EXPECT_NEAR(Alpha(*chosen), 1.0f, 1e-3f);
    // The first stage is under way from the start, so its circle is lit before any rise while the
    // line is still empty.
    EXPECT_EQ(LitCount(*chosen), 1);
    EXPECT_TRUE(Lit(*chosen, 0));
    EXPECT_NEAR(LineShare(*chosen), 0.0f, 1e-3f);
  }
  for (size_t i = 0; i < c.afterEachRise.size(); ++i) {
    SCOPED_TRACE("rise " + std::to_string(i + 1));
    Advance(*system);
    if (chosen) {
      EXPECT_EQ(LitCount(*chosen), c.afterEachRise[i].lit);
      EXPECT_NEAR(LineShare(*chosen), c.afterEachRise[i].line, 1e-3f);
    }
    // Checked without a chosen widget too: with none there is nobody to report the end.
    EXPECT_EQ(log.Count("End of sequence in UI"), c.afterEachRise[i].endLines);
  }
  // A stage count that no widget fits is a normal case and must not warn.
  EXPECT_EQ(log.Warnings(), 0);
  EXPECT_EQ(log.Errors(), 0);
}

// Three circles have two gaps, so the rises give 1/2 and 1, and the third finds no further circle
// and logs the end. With the extra circle there are three gaps, the shares are 1/3, 2/3 and 1, and
// the third rise lights the fourth circle without a log line. Seven stages are more than the
// largest widget's five circles.
INSTANTIATE_TEST_SUITE_P(Table, StageWidgetChoice,
                         ::testing::Values(ChoiceCase{"ThreeStages", 3, false, 3, {{2, 0.5f, 0}, {3, 1.0f, 0}, {3, 1.0f, 1}}},
                                           ChoiceCase{"ThreeStagesAndTheExtraCircle", 3, true, 4, {{2, 1 / 3.0f, 0}, {3, 2 / 3.0f, 0}, {4, 1.0f, 0}}},
                                           ChoiceCase{"NoWidgetFits", 7, false, 0, {{0, 0, 0}, {0, 0, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageWidget, AnAdvanceGrowsTheLineFirstAndThenLightsTheCircle) {
  auto system = Stages(3);
  chooser->Init(system, Data(false));
  Step(30);
  SequenceProgress& w = *WithCircles(3);
  // Written directly and not through Advance, which would step past the moments checked here.
  system->SequenceIndex() = 1;
  Step(9);  // 0.15 s: half way
  // The first rise leads to a share of 0.5. The wide band only asks that the line be on its way,
  // whatever the easing.
  EXPECT_GT(LineShare(w), 0.05f);
  EXPECT_LT(LineShare(w), 0.45f);
  EXPECT_FALSE(Lit(w, 1));
  Step(9);  // 0.3 s: the line is there, the circle begins to change
  EXPECT_NEAR(LineShare(w), 0.5f, 1e-3f);
  // The line is complete but the circle is not yet lit, which shows that the two run one after the
  // other.
  EXPECT_FALSE(Lit(w, 1));
  // Sixteen frames are about 0.27 s, just over the circle's 0.25 s.
  Step(16);  // 0.25 s later it is lit
  EXPECT_TRUE(Lit(w, 1));
}

TEST_F(StageWidget, ASecondInitHidesTheOldWidgetAtOnceAndListensOnlyToTheNewStages) {
  auto first = Stages(3);
  chooser->Init(first, Data(false));
  Step(30);
  Advance(*first);
  SequenceProgress& three = *WithCircles(3);
  ASSERT_EQ(LitCount(three), 2);

  // The next level has three stages too: the same widget starts over.
  auto second = Stages(3);
  chooser->Init(second, Data(false));
  // No frame is stepped since Init, so the reset has to happen inside the call itself.
  EXPECT_NEAR(Alpha(three), 0.0f, 1e-3f) << "hidden at once, faded in again";
  EXPECT_EQ(LitCount(three), 1);
  EXPECT_NEAR(LineShare(three), 0.0f, 1e-3f);
  Step(30);
  // Raises the old system to 2. A listener kept from the first Init would light another circle
  // here.
  Advance(*first);
  EXPECT_EQ(LitCount(three), 1) << "the old level's stages move nothing";

  // And then one with three stages and the extra circle.
  auto third = Stages(3);
  chooser->Init(third, Data(true));
  // Again before any step: the replaced widget is switched off by Init and does not fade out over
  // the new one.
  EXPECT_FALSE(Shown(three));
  EXPECT_EQ(chooser->Chosen(), WithCircles(4));
  Step(30);
  EXPECT_TRUE(Shown(*WithCircles(4)));
  // A level without stages shows none.
  chooser->Init(nullptr, Data(false));
  EXPECT_EQ(chooser->Chosen(), nullptr);
  EXPECT_EQ(ShownCount(), 0);
  Advance(*third);
  EXPECT_EQ(log.Count("End of sequence in UI"), 0);
}

TEST_F(StageWidget, AWidgetWithoutCirclesOrWithACircleImageMissingIsNeverChosen) {
  SequenceProgress* broken = Widget("StageProgress3");
  // The circle stays in the list, so the count is still three and the widget would match; only the
  // missing image rules it out.
  broken->_sequenceCircles[1].BackCircle = {};
  SequenceProgress* empty = engine::GameObject::Create("Empty", canvas->GetTransform())->AddComponent<SequenceProgress>();
  empty->GetGameObject().SetActive(false);
  // Both go in front of the shipped widgets, so a chooser that took the first match by count would
  // pick one of them.
  chooser->_progressElements.insert(chooser->_progressElements.begin(), {engine::Handle<SequenceProgress>(broken), engine::Handle<SequenceProgress>(empty)});

  chooser->Init(Stages(3), Data(false));
  EXPECT_EQ(chooser->Chosen(), WithCircles(3)) << "the whole one after the broken one";
  EXPECT_TRUE(log.Contains("StageProgress3(Clone)"));
  // The log is not cleared between the two Inits, so the later count of 2 means one more warning.
  EXPECT_EQ(log.Warnings(), 1);

  // Zero stages equal the zero circles of the empty widget, so a bare comparison of counts would
  // choose it.
  chooser->Init(Stages(0), Data(false));
  EXPECT_EQ(chooser->Chosen(), nullptr) << "no stages: the widget without circles is not taken";
  EXPECT_EQ(log.Warnings(), 2);
  Step(30);
  EXPECT_FALSE(Shown(*empty));
  EXPECT_FALSE(Shown(*broken));
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StageWidget, HideFadesTheChosenWidgetOutAndSwitchesItOff) {
  chooser->Init(Stages(4), Data(false));
  Step(30);
  SequenceProgress& w = *WithCircles(4);
  chooser->Hide();
  // Eight frames are about 0.13 s, in the middle of the fade; the object has to stay active until
  // the fade is over or it would vanish at once.
  Step(8);
  EXPECT_GT(Alpha(w), 0.2f);
  EXPECT_LT(Alpha(w), 0.8f);
  EXPECT_TRUE(Shown(w));
  // Eighteen frames after Hide the fade has ended and the object is off.
  Step(10);
  EXPECT_FALSE(Shown(w));
  // Shown again before a fade-out has ended, it stays on.
  chooser->Init(Stages(4), Data(false));
  // Hide comes while the fade-in is still running and the next Init while the fade-out is, so each
  // has to take over from the one before.
  Step(5);
  chooser->Hide();
  Step(3);
  chooser->Init(Stages(4), Data(false));
  // Longer than a whole fade-out: a switch-off left over from the interrupted Hide would have
  // struck by now.
  Step(40);
  EXPECT_TRUE(Shown(w));
  EXPECT_NEAR(Alpha(w), 1.0f, 1e-3f);
}

TEST_F(StageWidget, OneStageOnLooksAsCommitted) {
  auto system = Stages(3);
  chooser->Init(system, Data(false));
  Step(30);
  Advance(*system);
  // Taken after both the line and the circle have settled, so the picture does not depend on a
  // frame in mid-change.
  testsupport::ExpectMatchesReference(engine::RenderSystem::Of(world).RenderScreen().ToImage(),
                                      std::string(PUZZLE_SOURCE_DIR) + "/tests/shell/fixtures/stage_widget_advanced.png");
}

TEST_F(StageWidget, FollowsTheStagesOfAStagedPicture) {
  Load("Staged");
  // The stages come from the loaded picture here, so its own play raises the index and the test
  // never writes it.
  chooser->Init(picture->SequenceSystem(), Data(false));
  Step(30);
  SequenceProgress& two = *WithCircles(2);
  ASSERT_EQ(chooser->Chosen(), &two);
  for (const char* part : {"wall", "door", "chimney"}) {
    Pick(part);
    // EndPosition is relative to the part's parent, so it is turned into a world position before
    // the drop.
    DropAt(part, PartTransform(part).Parent()->TransformPoint(Model(part).EndPosition) + engine::Vector3{0, 0, -0.4f});
    Step(20);
    // Stops at the first part that did not settle, since the stages could not advance as expected
    // after it.
    ASSERT_TRUE(Model(part).IsCompleted.Value()) << part;
  }
  Step(40);
  // Two circles have one gap, so a single advance already fills the line and lights both.
  EXPECT_EQ(LitCount(two), 2);
  EXPECT_NEAR(LineShare(two), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace gametest
