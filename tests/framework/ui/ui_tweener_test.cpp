// The tween player: what each record kind animates, which running tweens a record replaces, when
// canvas-group fades take input away and give it back (also when cut short), and when each play of
// the group reports its start and its end (kinds, indexes, random draws, queues, loops, bad indexes).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/engine_types.hpp"
#include "framework/framework_types.hpp"
#include "framework/ui/ui_tweener.hpp"
#include "framework/ui/ui_tweener_component.hpp"

namespace {

using namespace Quelvar::Core::Ui;
// Plays tween records on rectangles in a stepped world, then compares the values read back from
// the components, and the +1 and -1 that plays of a group report, with the expected ones. The
// fixture owns one group. Its tweeners sit on objects of their own and are put into the group's
// list by hand, while the rectangles they animate are children of the group. Some tests play a
// tweener directly and look at the rectangle; others play through the group and look at the
// reports and their times. Time moves when a test steps the world, so a report at an unchanged
// time came within the call.
constexpr float kFrame = 1.0f / 60.0f;

// Members are built in the order they are declared, so the world and the log sink exist before the
// constructor body uses them. The sink is registered with a global log and must be removed at the
// end, or later tests would write into this fixture's entries.
class Tweening : public ::testing::Test {
 public:
  Tweening() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::AddSink(log);
    // The file tests name component types and enum values as text, which needs the engine's and
    // the framework's types registered before a template is read.
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    group = world.CreateGameObject("group")->AddComponent<UiTweenerComponent>();
  }
  ~Tweening() override { engine::Log::RemoveSink(log); }

  // A rectangle with an image and a canvas group, under the group's object.
  engine::RectTransform* Element(const std::string& name) {
    // Several elements may bear the same name; tests keep the returned pointer and do not look
    // them up.
    engine::GameObject* object = engine::GameObject::Create(name, group->GetTransform());
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::CanvasGroup>();
    return object->AddComponent<engine::RectTransform>();
  }
  // Sets just the fields that most tests vary. The rest keep their defaults, under which a Scale
  // record starts at zero: the Scale case sets only an end of 2 and expects 1 halfway.
  static UiAnimTweenObj Record(TweenAnimType type, engine::RectTransform* rect, float time, bool loop = false) {
    UiAnimTweenObj r;
    r.m_tweenAnimType = type;
    r.m_rect = rect;
    r.m_time = time;
    r.m_needLoop = loop;
    return r;
  }
  // The tweener gets an object outside the group, so a test can destroy it without touching the
  // group or the rectangles. Its place in m_tweeners is the index PlayByIndex takes, and its
  // object is numbered the same way.
  UiTweener* AddTweener(AnimType type, std::vector<UiAnimTweenObj> records) {
    auto* tweener = world.CreateGameObject("tweener " + std::to_string(group->m_tweeners.size()))->AddComponent<UiTweener>();
    tweener->m_animType = type;
    tweener->m_animTweenObjs = std::move(records);
    group->m_tweeners.push_back(tweener);
    return tweener;
  }
  // A tweener of one Scale record of `time` seconds on a rectangle of its own.
  UiTweener* ScaleTweener(AnimType type, float time, bool loop = false) {
    // A rectangle of its own matters: two Scale records on one rectangle would replace each other,
    // and the tweeners of a group could not run side by side.
    return AddTweener(type, {Record(TweenAnimType::Scale, Element("e"), time, loop)});
  }
  // The cast is needed because TimeData is called on a world that is const in this method; the
  // clock is just read.
  float Now() const { return static_cast<float>(const_cast<engine::World&>(world).TimeData().time); }
  // Rounds to whole frames. Truncating could lose one when the float quotient falls just below an
  // integer: 0.2 seconds has to give 12 frames, not 11.
  void StepFor(float seconds) { world.StepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }

  // Reports of the plays: +1 / -1 with the time they came at.
  PlayStateReporter Reporter() {
    // Keeps a pointer to the fixture and not a copy, so reports that come frames later still land
    // in the same list.
    return [this](int delta) { reports.push_back({delta, Now()}); };
  }
  struct Report {
    int delta;
    float time;
  };

  engine::World world;
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  UiTweenerComponent* group = nullptr;
  std::vector<Report> reports;
};

// ---- record kinds ----

struct KindCase {
  const char* name;
  TweenAnimType type;
  float sampleAt;  // seconds into a 1 s tween
  std::function<void(UiAnimTweenObj&)> configure;
  std::function<float(engine::RectTransform&)> read;
  float expected;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class RecordKinds : public Tweening, public ::testing::WithParamInterface<KindCase> {};

// Looks at one point inside the tween, then steps a further second, which carries the total past
// the one-second length whatever the sample time was.
TEST_P(RecordKinds, AnimateTheirValueFromStartToEnd) {
  const KindCase& c = GetParam();
  engine::RectTransform* rect = Element("e");
  UiAnimTweenObj record = Record(c.type, rect, 1.0f);
  c.configure(record);
  UiTweener* tweener = AddTweener(AnimType::Show, {record});
  tweener->Play();
  // Checked before any step: a tweener counts as playing from the call on, not from its first
  // frame.
  EXPECT_TRUE(tweener->IsPlaying());
  StepFor(c.sampleAt);
  // The tolerance is 2 percent of the expected value but at least 0.02, to cover frame steps at
  // every scale: 0.02 for an alpha of 0.5, 3.6 for 180 degrees.
  EXPECT_NEAR(c.read(*rect), c.expected, 0.02f * std::max(1.0f, std::fabs(c.expected)));
  StepFor(1.0f);
  EXPECT_FALSE(tweener->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordKinds,
    ::testing::Values(
        KindCase{"Scale", TweenAnimType::Scale, 0.5f, [](UiAnimTweenObj& r) { r.m_endValue = {2, 2, 2}; },
                 [](engine::RectTransform& t) { return t.GetTransform().LocalScale().x; }, 1.0f},
        KindCase{"MoveToAnchoredPosition", TweenAnimType::MoveToAnchoredPosition, 0.5f,
                 [](UiAnimTweenObj& r) {
                   // The reader packs both axes into one number. Halfway, x runs from -100 to 100
                   // and stands at 0, y runs from 0 to 50 and stands at 25, which reads as 0 +
                   // 1000 * 25 = 25000.
                   r.m_startValue = {-100, 0, 0};
                   r.m_endValue = {100, 50, 0};
                 },
                 [](engine::RectTransform& t) { return t.AnchoredPosition().x + 1000 * t.AnchoredPosition().y; },
                 0.0f + 1000 * 25.0f},
        // A quarter of two whole turns: 180 degrees, which the shortest way (0 to 0) never shows.
        KindCase{"RotateTurnsBeyond360", TweenAnimType::Rotate, 0.25f, [](UiAnimTweenObj& r) { r.m_endValue = {0, 0, 720}; },
                 [](engine::RectTransform& t) { return t.GetTransform().LocalEulerAngles().z; }, 180.0f},
        KindCase{"Color", TweenAnimType::Color, 0.5f,
                 [](UiAnimTweenObj& r) {
                   // Red is the one channel that changes, so halfway it reads 0.5.
                   r.m_startColor = {0, 0, 0, 1};
                   r.m_endColor = {1, 0, 0, 1};
                 },
                 [](engine::RectTransform& t) { return t.GetGameObject().GetComponent<engine::Image>()->GetColor().r; },
                 0.5f},
        KindCase{"CanvasGroup", TweenAnimType::CanvasGroup, 0.5f, [](UiAnimTweenObj&) {},
                 [](engine::RectTransform& t) { return t.GetGameObject().GetComponent<engine::CanvasGroup>()->Alpha(); },
                 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, ASecondRecordOfTheSameKindOnTheSameRectangleReplacesTheFirstOnly) {
  // Puts a one-second scale from 0 to 1 and a shorter second record on a new rectangle, and plays
  // both from one tweener. The second record holds 5 throughout when it is a scale; a colour
  // record takes its values from the colour fields, so the 5 has no effect there.
  auto records = [this](TweenAnimType secondKind) {
    engine::RectTransform* rect = Element("e");
    UiAnimTweenObj slowScale = Record(TweenAnimType::Scale, rect, 1.0f);
    slowScale.m_endValue = {1, 1, 1};
    UiAnimTweenObj second = Record(secondKind, rect, 0.2f);
    second.m_startValue = second.m_endValue = {5, 5, 5};
    AddTweener(AnimType::Show, {slowScale, second})->Play();
    return rect;
  };
  engine::RectTransform* withColour = records(TweenAnimType::Color);
  engine::RectTransform* withScale = records(TweenAnimType::Scale);
  // By now the second record has been over for 0.3 seconds. A first scale still running underneath
  // would have taken the value back to about 0.5, so a steady 5 shows it is gone.
  StepFor(0.5f);
  EXPECT_NEAR(withColour->GetTransform().LocalScale().x, 0.5f, 0.03f) << "a colour record leaves the scale running";
  EXPECT_FLOAT_EQ(withScale->GetTransform().LocalScale().x, 5.0f) << "the first scale was killed";
  // Goes past the first record's full second. The untouched scale arrives at 1, while the replaced
  // one never writes its end value.
  StepFor(1.0f);
  EXPECT_FLOAT_EQ(withColour->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(withScale->GetTransform().LocalScale().x, 5.0f) << "killed, not completed";
}

// One record has no rectangle, and two have one whose object lacks the image or the canvas group
// they would animate. With nothing started the tweener must not count as playing, or a group
// waiting for it would wait on nothing.
TEST_F(Tweening, RecordsWithoutTheirTargetAreSkipped) {
  engine::GameObject* bare = engine::GameObject::Create("bare", group->GetTransform());
  auto* bareRect = bare->AddComponent<engine::RectTransform>();
  UiTweener* tweener = AddTweener(AnimType::Show, {Record(TweenAnimType::Scale, nullptr, 0.3f),
                                                   Record(TweenAnimType::Color, bareRect, 0.3f),
                                                   Record(TweenAnimType::CanvasGroup, bareRect, 0.3f)});
  tweener->Play();
  EXPECT_FALSE(tweener->IsPlaying());
  // The message belongs to the missing rectangle alone, hence one and not three. The tweener's
  // name has to be in the log so the faulty object can be found.
  EXPECT_EQ(log->Count("has no rectangle"), 1);
  EXPECT_TRUE(log->Contains(tweener->Name()));
}

struct FileCase {
  const char* name;
  const char* recordFields;
  const char* error;  // a text of the load's error; none: the file loads
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class TweenerFile : public Tweening, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TweenerFile, LoadsGoodRecordsAndRefusesKindsOutsideTheirLists) {
  const FileCase& c = GetParam();
  // The case's fields are spliced into a single record of a template that is otherwise valid, so a
  // load error can come only from them. The record finds its target through a reference to the
  // RectTransform component on the same object.
  const std::string text = std::string(R"({"name": "pop", "components": [
      {"type": "RectTransform"},
      {"type": "UiTweener", "fields": {"m_animType": "Show", "m_animTweenObjs": [{"m_rect": "#RectTransform", )") +
                           c.recordFields + "}]}}]}";
  std::optional<engine::JsonValue> json = engine::Json::Parse(text);
  ASSERT_TRUE(json) << text;
  std::vector<std::string> errors;
  std::unique_ptr<engine::GameObject> tree = engine::ObjectFile::ReadTemplate(world, *json, "pop.prefab", errors);
  // A refused value fails the whole template: no tree comes back, and the first error names the
  // field. There is nothing to play then, so the test ends here.
  if (c.error) {
    EXPECT_EQ(tree, nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    return;
  }
  ASSERT_NE(tree, nullptr) << (errors.empty() ? "" : errors[0]);
  // The tree belongs to the test until Adopt takes it over, so it must be moved in and used
  // through the returned pointer. The kept scene is the fallback when no scene is active.
  engine::GameObject* pop = world.Adopt(std::move(tree), world.Scenes().ActiveScene() ? *world.Scenes().ActiveScene()
                                                                                     : world.Scenes().KeptScene());
  auto* tweener = pop->GetComponent<UiTweener>();
  EXPECT_EQ(tweener->AnimType(), AnimType::Show);
  tweener->Play();
  StepFor(0.5f);
  // Half of a one-second scale from 1 to 2 gives 1.5. The sample lies before the first turning
  // point, so the loop type read from the file does not change the value.
  EXPECT_NEAR(pop->GetTransform().LocalScale().x, 1.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenerFile,
    ::testing::Values(FileCase{"Scale", R"("m_tweenAnimType": "Scale", "m_startValue": [1, 1, 1], "m_endValue": [2, 2, 2], "m_time": 1, "m_loopType": "Yoyo")", nullptr},
                      FileCase{"KindOutOfRange", R"("m_tweenAnimType": 5, "m_time": 1)", "m_tweenAnimType"},
                      FileCase{"UnknownLoopType", R"("m_tweenAnimType": "Scale", "m_loopType": "Bounce")", "m_loopType"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- canvas-group input ----

struct InputCase {
  const char* name;
  // The end alpha decides whether input comes back: the table expects it for 1 and 0.95 but not
  // for 0.5 or 0.
  float startAlpha, endAlpha;
  bool changeInteractable;
  bool stopHalfway;
  bool inputDuring, inputAfter;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class FadeInput : public Tweening, public ::testing::WithParamInterface<InputCase> {};

// Samples halfway through a half-second fade, then steps well past its end. Both flags are checked
// each time because input depends on the two together.
TEST_P(FadeInput, IsOffWhileFadingAndBackWhenFadedTowardsOpaque) {
  const InputCase& c = GetParam();
  engine::RectTransform* rect = Element("e");
  auto* canvasGroup = rect->GetGameObject().GetComponent<engine::CanvasGroup>();
  UiAnimTweenObj record = Record(TweenAnimType::CanvasGroup, rect, 0.5f);
  record.m_startAlpha = c.startAlpha;
  record.m_endAlpha = c.endAlpha;
  record.m_changeInteractable = c.changeInteractable;
  UiTweener* tweener = AddTweener(AnimType::Show, {record});
  tweener->Play();
  StepFor(0.25f);
  EXPECT_EQ(canvasGroup->Interactable(), c.inputDuring);
  EXPECT_EQ(canvasGroup->BlocksRaycasts(), c.inputDuring);
  // A stop must settle the flags as a finished fade would, judged by where the fade was going and
  // not by the alpha reached. Stopped at about 0.5, a fade to 1 gives input back, although a fade
  // that ends at 0.5 does not.
  if (c.stopHalfway) tweener->Stop();
  StepFor(0.5f);
  EXPECT_EQ(canvasGroup->Interactable(), c.inputAfter);
  EXPECT_EQ(canvasGroup->BlocksRaycasts(), c.inputAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, FadeInput,
                         ::testing::Values(InputCase{"FadeIn", 0, 1, true, false, false, true},
                                           InputCase{"FadeOut", 1, 0, true, false, false, false},
                                           InputCase{"FadeInNearlyOpaque", 0, 0.95f, true, false, false, true},
                                           InputCase{"FadeToHalf", 0, 0.5f, true, false, false, false},
                                           InputCase{"FadeInStoppedHalfway", 0, 1, true, true, false, true},
                                           InputCase{"FadeOutStoppedHalfway", 1, 0, true, true, false, false},
                                           InputCase{"WithoutTheSwitch", 0, 1, false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the group's plays and their reports ----

struct PlayCase {
  const char* name;
  std::function<void(Tweening&)> setup;
  std::function<void(UiTweenerComponent&, PlayStateReporter)> play;
  // Doubles as the switch between two checks: 0 demands an end at the very time of the play, any
  // other value is a range reaching from here to one poll and a few frames later.
  float endAfter;  // seconds after the play at which -1 comes (0: within the call)
  bool warns;
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class GroupPlay : public Tweening, public ::testing::WithParamInterface<PlayCase> {};

// Steps frame by frame until the second report, at most 150 frames or 2.5 seconds, which is well
// beyond the longest case of 0.6. A play that never ends therefore fails on the count and does not
// hang.
TEST_P(GroupPlay, ReportsItsStartAtOnceAndItsEndOnceWhenItsTweensAreOver) {
  const PlayCase& c = GetParam();
  c.setup(*this);
  const float start = Now();
  // The start must already be in the list when the call returns, as no frame has been stepped yet.
  c.play(*group, Reporter());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0].delta, 1);
  for (int frame = 0; frame < 150 && reports.size() < 2; ++frame) world.Step(kFrame);
  StepFor(1.0f);  // nothing more may come
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].delta, -1);
  const float after = reports[1].time - start;
  // An exact comparison is right here: with no step in between, both times are the same reading of
  // the clock.
  if (c.endAfter == 0) {
    EXPECT_EQ(after, 0.0f) << "within the call";
  } else {
    // The end is seen at the next poll after the last tween is over, a frame or two of tween lag included.
    EXPECT_GE(after, c.endAfter - 1e-4f);
    EXPECT_LE(after, c.endAfter + UiTweenerComponent::kPollMs / 1000.0f + 3 * kFrame);
  }
  EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning) > 0, c.warns);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroupPlay,
    ::testing::Values(
        PlayCase{"ByKindNoneMatches", [](Tweening& t) { t.ScaleTweener(AnimType::Show, 0.3f); },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayByType(AnimType::Hide, r); }, 0, false},
        PlayCase{"ByKindWaitsForTheMatchingOnes",
                 [](Tweening& t) {
                                      // The Show tweener is not started, so its 0.3 must not
                                      // count. An end after the wrong one would fall below the
                                      // lower bound of 0.6.
                                      t.ScaleTweener(AnimType::Show, 0.3f);
                   t.ScaleTweener(AnimType::Hide, 0.6f);
                 },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayByType(AnimType::Hide, r); }, 0.6f, false},
        PlayCase{"AllWaitsForTheLongest",
                 [](Tweening& t) {
                                      // Both kinds start together, so the wait is the longest of
                                      // the two, 0.5, and not their sum of 0.8.
                                      t.ScaleTweener(AnimType::Show, 0.3f);
                   t.ScaleTweener(AnimType::Hide, 0.5f);
                 },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.Play(r); }, 0.5f, false},
        PlayCase{"ALoopAnywhereEndsAfterTheLongestRecordTime",
                 [](Tweening& t) {
                                      // A looping tween never ends by itself, so the group waits
                                      // for a fixed time instead. That time is the longest record
                                      // in the whole group: 0.4 from the Hide tweener, which is
                                      // not even played, and not the 0.2 of the loop.
                                      t.ScaleTweener(AnimType::Show, 0.2f, true);
                   t.ScaleTweener(AnimType::Hide, 0.4f);
                 },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayByType(AnimType::Show, r); }, 0.4f, false},
        PlayCase{"ATweenerWithoutRecords",
                 [](Tweening& t) { t.AddTweener(AnimType::Show, {}); },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.Play(r); }, 0, false},
        PlayCase{"ByIndex",
                 [](Tweening& t) {
                                      // Indexes count from zero, so 1 picks the second tweener and
                                      // the end comes at 0.6.
                                      t.ScaleTweener(AnimType::Show, 0.3f);
                   t.ScaleTweener(AnimType::Show, 0.6f);
                 },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayByIndex(1, r); }, 0.6f, false},
        PlayCase{"ByIndexOutsideTheList", [](Tweening& t) { t.ScaleTweener(AnimType::Show, 0.3f); },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayByIndex(3, r); }, 0, true},
        PlayCase{"RandomOverNone", [](Tweening&) {}, [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayRandom(r); }, 0,
                 true},
        PlayCase{"RandomRangeOfEqualBounds",
                 [](Tweening& t) {
                                      // Equal bounds are not an empty range: 1 to 1 draws index 1,
                                      // whose tween takes 0.5, and gives no warning.
                                      t.ScaleTweener(AnimType::Show, 0.3f);
                   t.ScaleTweener(AnimType::Show, 0.5f);
                 },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayRandomRange(1, 1, r); }, 0.5f, false},
        PlayCase{"QueuePlaysOneAfterTheOther",
                 [](Tweening& t) {
                                      // The second tweener starts when the first is over, so the
                                      // times add up: 0.2 + 0.3 = 0.5. The group reports one start
                                      // and one end for the whole queue, not a pair for each
                                      // tweener.
                                      t.ScaleTweener(AnimType::Show, 0.2f);
                   t.ScaleTweener(AnimType::Show, 0.3f);
                 },
                 [](UiTweenerComponent& g, PlayStateReporter r) { g.PlayQueue(r); }, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The group remembers the index it started last, and asking for it again plays nothing even though
// that tween ended long ago. The caller still gets its start and end at once, so code that waits
// for the pair is not left hanging.
TEST_F(Tweening, PlayByIndexTwiceDoesNotRestartTheTweenerItStartedLast) {
  UiTweener* first = ScaleTweener(AnimType::Show, 0.3f);
  group->PlayByIndex(0, Reporter());
  StepFor(0.5f);
  ASSERT_FALSE(first->IsPlaying());
  // Drops the first play's pair, so the count below covers the second call alone.
  reports.clear();
  group->PlayByIndex(0, Reporter());
  EXPECT_FALSE(first->IsPlaying());
  ASSERT_EQ(reports.size(), 2u) << "start and end within the call";
  EXPECT_EQ(reports[1].delta, -1);
}

TEST_F(Tweening, PlayRandomDrawsEveryTweener) {
  for (int i = 0; i < 3; ++i) ScaleTweener(AnimType::Show, 1.0f);
  std::set<int> played;
  for (int draw = 0; draw < 60; ++draw) {
    // An empty reporter is accepted, for callers who do not care when the play ends.
    group->PlayRandom(PlayStateReporter());
    for (int i = 0; i < 3; ++i) {
      if (group->m_tweeners[i]->IsPlaying()) played.insert(i);
    }
    // Without the stop, tweeners of earlier draws would still be playing and be counted as drawn
    // again. With an even draw, 60 tries miss one of three tweeners with a chance below one in a
    // billion.
    group->Stop();
  }
  EXPECT_EQ(played, (std::set<int>{0, 1, 2}));
}

// Cuts the first queue inside its first tween by starting another, and the second by a stop. In
// both cases the end has to come within the cutting call, so the lists are checked with no step
// after it.
TEST_F(Tweening, AQueueCutShortByAStopOrANewQueueReportsItsEndOnceAtTheCut) {
  ScaleTweener(AnimType::Show, 0.4f);
  ScaleTweener(AnimType::Show, 0.4f);
  std::vector<int> first, second;
  group->PlayQueue([&](int d) { first.push_back(d); });
  StepFor(0.2f);
  group->PlayQueue([&](int d) { second.push_back(d); });
  EXPECT_EQ(first, (std::vector<int>{1, -1})) << "the new queue killed the running one";
  EXPECT_EQ(second, (std::vector<int>{1}));
  StepFor(0.2f);
  group->Stop();
  EXPECT_EQ(second, (std::vector<int>{1, -1}));
  EXPECT_FALSE(group->m_tweeners[0]->IsPlaying());
  // Long enough for both 0.4-second tweens of either queue to have run out. An old wait left alive
  // would add a second -1 here.
  StepFor(1.0f);
  EXPECT_EQ(first, (std::vector<int>{1, -1}));
  EXPECT_EQ(second, (std::vector<int>{1, -1}));
}

// A caller that counts starts and ends must get its -1 even when the object it waits for is gone,
// or its count would never return to zero.
TEST_F(Tweening, WaitsOfAGoneTweenerOrGroupStillReportTheirEnd) {
  UiTweener* tweener = ScaleTweener(AnimType::Show, 1.0f);
  ScaleTweener(AnimType::Show, 1.0f);
  std::vector<int> byIndex, queued;
  group->PlayByIndex(0, [&](int d) { byIndex.push_back(d); });
  world.Destroy(&tweener->GetGameObject());
  // Shorter than the one-second tween, so the -1 comes from the missing tweener and not from a
  // normal end.
  StepFor(0.3f);
  EXPECT_EQ(byIndex, (std::vector<int>{1, -1}));
  // The list still has the entry of the destroyed tweener at its front, so the queue has to cope
  // with that as well. Once the group is destroyed too, its pointer must not be used again.
  group->PlayQueue([&](int d) { queued.push_back(d); });
  world.Destroy(&group->GetGameObject());
  StepFor(0.3f);
  EXPECT_EQ(queued, (std::vector<int>{1, -1}));
}

}  // namespace
