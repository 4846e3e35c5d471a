/*
 * Plays animation clips in a small world and checks what they do to objects and which events they
 * raise. A test builds a clip, adds it to an animator, steps the world at a fixed rate and then
 * reads transforms, a colour's alpha or the sink's list of calls. Curves find their target by path
 * below the animator, component type and property name, while events are matched to handlers by
 * function name. Both lookups use static registries shared by the whole process, so they are reset
 * and filled before a clip that needs them plays. One test skips playback and loads a clip from
 * JSON.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_event_registry.hpp"
#include "engine/anim/anim_property_registry.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/clip_animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/assets/json_reader.hpp"

using namespace engine;

namespace {

// A fixed step turns clip times into frame numbers: 30 frames are 0.5 s and 60 frames are 1 s.
constexpr float kFrame = 1.0f / 60.0f;

// A stand-in for a renderer or a UI graphic: a colour that a clip can fade.
class Tint : public Component {
 public:
  // Written by the setter that the fixture registers under "color.a"; the other channels are never
  // touched.
  Color color = Color::White();
};

// Receives the clip events and notes when they came (frame and clip time).
class EventSink : public Component {
 public:
  // Entries are kept in order of arrival, so comparing the whole list checks order, count and
  // frame together.
  std::vector<std::string> calls;
  std::function<void(EventSink&)> onStep;
  void Step() {
    calls.push_back("Step@" + std::to_string(GetWorld().TimeData().frameCount));
    // Runs after the entry is stored, so a hook that starts another clip or destroys the object
    // still leaves the call on record.
    if (onStep) onStep(*this);
  }
  void Impact(int kind) { calls.push_back("Impact" + std::to_string(kind)); }
};

AnimationEvent Ev(float time, std::string function, int intParameter = 0) {
  AnimationEvent e;
  e.time = time;
  e.function = std::move(function);
  e.intParameter = intParameter;
  return e;
}

// The length given here fixes when the clip ends, even if it has no curves. A length of 0 makes
// the clip end at its last key instead.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, ClipWrapMode mode = ClipWrapMode::Once) {
  auto clip = std::make_shared<AnimationClip>();
  clip->SetName(name);
  clip->SetLength(length);
  clip->SetWrapMode(mode);
  return clip;
}

struct ClipFixture : ::testing::Test {
  // Declared first because members are initialised in order, and the objects below are created
  // without naming a world.
  World world;
  GameObject* root = GameObject::Create("picture");
  GameObject* child = GameObject::Create("hand", root->GetTransform());
  ClipAnimator* animator = nullptr;
  EventSink* sink = nullptr;

  ClipFixture() {
    // Clears what an earlier test in the same process may have left. Transform and GameObject
    // properties are not registered again here although tests animate them, so they have to
    // survive a reset.
    AnimPropertyRegistry::Reset();
    AnimEventRegistry::Reset();
    AnimPropertyRegistry::RegisterComponent<Tint>("Tint", "color.a", [](Tint& t, float a) { t.color.a = a; });
    // Handlers come in two forms: a member function without arguments, and a callable that also
    // gets the event and can read its parameters.
    AnimEventRegistry::Register<EventSink>("Step", &EventSink::Step);
    AnimEventRegistry::Register<EventSink>("Impact", [](EventSink& s, const AnimationEvent& e) { s.Impact(e.intParameter); });
    sink = root->AddComponent<EventSink>();
    animator = root->AddComponent<ClipAnimator>();
  }
  ~ClipFixture() override {
    // The destructor body runs before the members are destroyed, so the registries are emptied
    // while the world still exists.
    AnimPropertyRegistry::Reset();
    AnimEventRegistry::Reset();
  }
  void Frames(int n) { world.StepFrames(n, kFrame); }
};

}  // namespace

TEST_F(ClipFixture, CurvesDrivePropertiesOfObjectsUnderTheAnimator) {
  auto* tint = child->AddComponent<Tint>();
  auto clip = MakeClip("show", 1.0f);
  clip->AddCurve({"hand", "Transform", "localPosition.x", KeyframeCurve::Linear(0, 0, 1, 2)});
  clip->AddCurve({"", "Transform", "localScale.y", KeyframeCurve::Linear(0, 1, 1, 3)});
  clip->AddCurve({"hand", "Transform", "localEulerAngles.z", KeyframeCurve::Linear(0, 0, 1, 90)});
  clip->AddCurve({"hand", "Tint", "color.a", KeyframeCurve::Linear(0, 0, 1, 1)});
  // The infinite out tangent makes a step: the value stays 1 until 0.75 s and then drops to 0. The
  // hand is therefore active at 0.5 s and inactive at 1 s.
  clip->AddCurve({"hand", "GameObject", "active", KeyframeCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {0.75f, 0, 0, 0}})});
  animator->AddClip(clip);
  ASSERT_TRUE(animator->Play("show"));
  Frames(30);  // 0.5 s
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(root->GetTransform().LocalScale().y, 2.0f, 1e-4f);
  EXPECT_NEAR(child->GetTransform().LocalEulerAngles().z, 45.0f, 1e-2f);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
  EXPECT_TRUE(child->ActiveSelf());
  Frames(30);
  // The hand was switched off at 0.75 s, yet its position still reaches the final key: curves go
  // on driving inactive objects.
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 2.0f, 1e-4f);
  EXPECT_FALSE(child->ActiveSelf());
  EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(ClipFixture, EventsFireOnceAtTheirTimeInEachPass) {
  struct Case {
    std::string name;
    ClipWrapMode mode;
    std::vector<float> eventTimes;
    int frames;
    std::vector<std::string> expected;
  };
  // Started before the first frame; at 60 frames per second the clip reaches time t in frame 60 t
  // (and its time 0 in frame 1).
  const std::vector<Case> cases = {
      {"at the start", ClipWrapMode::Once, {0.0f}, 10, {"Step@1"}},
      {"in the middle", ClipWrapMode::Once, {0.5f}, 90, {"Step@30"}},
      {"at the end", ClipWrapMode::Once, {1.0f}, 120, {"Step@60"}},
      {"two close together keep their order", ClipWrapMode::Once, {0.25f, 0.26f}, 40, {"Step@15", "Step@16"}},
      {"two at one time", ClipWrapMode::Once, {0.25f, 0.25f}, 40, {"Step@15", "Step@15"}},
      {"loop: once per pass", ClipWrapMode::Loop, {0.0f, 0.5f}, 150,
       {"Step@1", "Step@30", "Step@60", "Step@90", "Step@120", "Step@150"}},
  };
  // 0.26 s is frame 15.6, so that event waits for frame 16. The looping case runs 150 frames, or
  // 2.5 passes: the end of one pass is the start of the next, so the event at 0 fires in frames 60
  // and 120.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // Each case gets its own world and registration, so neither calls nor frame counts carry over
    // from the case before.
    AnimEventRegistry::Reset();
    AnimEventRegistry::Register<EventSink>("Step", &EventSink::Step);
    auto* go = GameObject::Create("o");
    auto* s = go->AddComponent<EventSink>();
    auto* a = go->AddComponent<ClipAnimator>();
    auto clip = MakeClip("c", 1.0f, c.mode);
    for (float t : c.eventTimes) clip->AddEvent(Ev(t, "Step"));
    a->AddClip(clip);
    a->Play("c");
    w.StepFrames(c.frames, kFrame);
    EXPECT_EQ(s->calls, c.expected);
  }
}

// Plays a clip from its Update, as game code does.
class Starter : public Component {
 public:
  // Must be set before the chosen frame comes, since Update uses it without a check.
  ClipAnimator* animator = nullptr;
  int playInFrame = 3;

 protected:
  void Update() override {
    // The test for equality starts the clip in a single frame; a "from this frame on" test would
    // call Play again in each later one.
    if (GetWorld().TimeData().frameCount == playInFrame) animator->Play("c");
  }
};

TEST(ClipAnimatorStart, AClipStartedInAFrameShowsItsFirstPoseInThatFrame) {
  World world;
  // There is no fixture here, so the test resets the registry itself, before and after.
  AnimEventRegistry::Reset();
  AnimEventRegistry::Register<EventSink>("Step", &EventSink::Step);
  auto* go = GameObject::Create("o");
  auto* starter = go->AddComponent<Starter>();
  auto* sink = go->AddComponent<EventSink>();
  auto* animator = go->AddComponent<ClipAnimator>();
  starter->animator = animator;
  auto clip = MakeClip("c", 1.0f);
  clip->AddCurve({"", "Transform", "localPosition.x", KeyframeCurve::Linear(0, 1, 1, 2)});
  clip->AddEvent(Ev(0.0f, "Step"));
  animator->AddClip(clip);
  // Update plays the clip in frame 3, and the pose and the event of time 0 must appear in that
  // same frame, so the animator has to be evaluated after Update.
  world.StepFrames(3, kFrame);
  EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().x, 1.0f);
  EXPECT_EQ(sink->calls, std::vector<std::string>{"Step@3"});
  world.StepFrames(30, kFrame);
  // The starting frame used up no clip time: 30 further frames are 0.5 s, which gives 1 + 0.5 =
  // 1.5.
  EXPECT_NEAR(go->GetTransform().LocalPosition().x, 1.5f, 1e-4f);
  AnimEventRegistry::Reset();
}

TEST_F(ClipFixture, EventsPassTheirParametersAndWarnWithoutAHandler) {
  ScopedLogCapture capture;
  auto clip = MakeClip("c", 0.5f);
  clip->AddEvent(Ev(0.1f, "Impact", 3));
  clip->AddEvent(Ev(0.2f, "Nobody"));
  animator->AddClip(clip);
  animator->Play("c");
  // The clip ends in frame 30, so 40 frames cover both events and some time after the end.
  Frames(40);
  EXPECT_EQ(sink->calls, std::vector<std::string>{"Impact3"});
  EXPECT_EQ(capture.Count("Animation event 'Nobody' of clip 'c' found no handler"), 1);
}

// Types are registered again whenever a game or a test sets itself up: a name registered twice for
// one type keeps one handler, the later one, so an event still runs once.
TEST_F(ClipFixture, ARegistrationAgainReplacesTheTypesHandler) {
  // The added 10 tells the handlers apart: the old one would note Impact3, and keeping both would
  // note two entries.
  AnimEventRegistry::Register<EventSink>("Impact", [](EventSink& s, const AnimationEvent& e) { s.Impact(e.intParameter + 10); });
  auto clip = MakeClip("c", 0.5f);
  clip->AddEvent(Ev(0.1f, "Impact", 3));
  animator->AddClip(clip);
  animator->Play("c");
  Frames(40);
  EXPECT_EQ(sink->calls, std::vector<std::string>{"Impact13"});
}

TEST_F(ClipFixture, AHandlerThatPlaysAnotherClipEndsTheFirstPlay) {
  auto first = MakeClip("first", 1.0f);
  first->AddEvent(Ev(0.2f, "Step"));
  first->AddEvent(Ev(0.3f, "Step"));
  auto second = MakeClip("second", 1.0f);
  animator->AddClip(first);
  animator->AddClip(second);
  // The first event comes in frame 12 and replaces the clip, so the one at 0.3 s must never fire.
  // The second clip then runs until about frame 72 and is still playing when the test looks at
  // frame 60.
  sink->onStep = [this](EventSink&) { animator->Play("second"); };
  animator->Play("first");
  Frames(60);
  EXPECT_EQ(sink->calls.size(), 1u);
  EXPECT_TRUE(animator->IsPlaying("second"));
  EXPECT_FALSE(animator->IsPlaying("first"));
}

TEST_F(ClipFixture, AHandlerThatDestroysTheAnimatorIsSafe) {
  auto clip = MakeClip("c", 1.0f);
  clip->AddEvent(Ev(0.2f, "Step"));
  // Two events at one time leave the second pending in the very frame in which the first destroys
  // the object; it has to be dropped.
  clip->AddEvent(Ev(0.2f, "Step"));
  animator->AddClip(clip);
  // Counted in a local, because the sink goes away with the root.
  int calls = 0;
  sink->onStep = [this, &calls](EventSink&) {
    ++calls;
    world.Destroy(root);
  };
  animator->Play("c");
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(ClipFixture, QueuedClipsFollowInOrderAndCountAsPlaying) {
  auto a = MakeClip("a", 0.5f);
  auto b = MakeClip("b", 0.5f);
  a->AddEvent(Ev(0.0f, "Step"));
  b->AddEvent(Ev(0.0f, "Step"));
  animator->AddClip(a);
  animator->AddClip(b);
  EXPECT_TRUE(animator->PlayQueued("a"));  // nothing plays: starts at once
  EXPECT_TRUE(animator->PlayQueued("b"));
  EXPECT_TRUE(animator->IsPlaying("a"));
  // A clip that only waits in the queue already counts as playing.
  EXPECT_TRUE(animator->IsPlaying("b"));
  // One frame short of the end of the first clip, so the second has not raised its event.
  Frames(29);
  EXPECT_EQ(sink->calls, std::vector<std::string>{"Step@1"});
  Frames(1);  // a ends in frame 30; b starts there and shows its time 0 in frame 30 too
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"Step@1", "Step@30"}));
  EXPECT_FALSE(animator->IsPlaying("a"));
  EXPECT_EQ(animator->CurrentClip(), b);
  // The second clip started in frame 30 and lasts 0.5 s, so it ends in frame 60 with the queue
  // empty.
  Frames(30);
  EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(ClipFixture, ALoopingClipHoldsTheQueueUntilStopped) {
  auto loop = MakeClip("loop", 0.25f, ClipWrapMode::Loop);
  auto next = MakeClip("next", 0.25f);
  animator->AddClip(loop);
  animator->AddClip(next);
  animator->Play("loop");
  animator->PlayQueued("next");
  // 200 frames are more than 13 passes of 0.25 s, and none of the pass ends lets the queued clip
  // start.
  Frames(200);
  EXPECT_TRUE(animator->IsPlaying("loop"));
  EXPECT_TRUE(animator->IsPlaying("next"));
  // Stopping ends the loop without starting the queued clip in its place.
  animator->Stop();
  EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(ClipFixture, PlayStopAndLengthByName) {
  ScopedLogCapture capture;
  auto clip = MakeClip("", 0.0f);  // no name: the asset name; no length: the last key
  clip->SetAssetIdentity("anim/pulse", "pulse");
  clip->AddCurve({"", "Transform", "localPosition.y", KeyframeCurve::Linear(0, 0, 0.8f, 1)});
  animator->AddClip(clip);
  EXPECT_FLOAT_EQ(animator->ClipLength("pulse"), 0.8f);
  EXPECT_FLOAT_EQ(animator->ClipLength("other"), 0.0f);
  // The failed play returns false and leaves the current clip alone, which is why the call without
  // a name below still works. The single log entry covers the length query above as well.
  EXPECT_FALSE(animator->Play("other"));
  EXPECT_EQ(capture.Count("no clip named 'other'"), 1);
  EXPECT_TRUE(animator->Play());  // the current clip
  // 25 frames are about 0.42 s of 0.8 s, so the clip is stopped midway, away from both end poses.
  Frames(25);
  float y = root->GetTransform().LocalPosition().y;
  EXPECT_GT(y, 0.0f);
  animator->Stop();
  EXPECT_FALSE(animator->IsPlaying("pulse"));
  Frames(10);
  EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().y, y);  // the pose stays
}

TEST_F(ClipFixture, SamplingAStateShowsItsPoseWhileDisabled) {
  auto clip = MakeClip("c", 1.0f);
  clip->AddCurve({"hand", "Transform", "localPosition.x", KeyframeCurve::Linear(0, 5, 1, 6)});
  animator->AddClip(clip);
  animator->SetEnabled(true);
  ClipState* state = animator->GetState("c");
  ASSERT_NE(state, nullptr);
  // Nothing plays the state, so its weight and time are set by hand; sampling then applies the
  // pose at once, without a frame.
  state->SetWeight(1.0f);
  state->SetTime(0.0f);
  animator->Sample();
  animator->SetEnabled(false);
  EXPECT_FLOAT_EQ(child->GetTransform().LocalPosition().x, 5.0f);
  EXPECT_FALSE(state->Enabled());
  // Had the state been running, ten frames would have moved x to about 5.17.
  Frames(10);
  EXPECT_FLOAT_EQ(child->GetTransform().LocalPosition().x, 5.0f);
}

TEST_F(ClipFixture, MissingTargetsAreReportedAndSkipped) {
  ScopedLogCapture capture;
  auto clip = MakeClip("c", 1.0f);
  // Three curves fail in different ways: no such object, no such component on the object, no such
  // property. The valid one comes last, to show that the failures before it do not stop the clip.
  clip->AddCurve({"nobody", "Transform", "localPosition.x", KeyframeCurve::Linear(0, 0, 1, 1)});
  clip->AddCurve({"hand", "Tint", "color.a", KeyframeCurve::Linear(0, 0, 1, 1)});
  clip->AddCurve({"hand", "Transform", "colour", KeyframeCurve::Linear(0, 0, 1, 1)});
  clip->AddCurve({"hand", "Transform", "localPosition.y", KeyframeCurve::Linear(0, 0, 1, 1)});
  animator->AddClip(clip);
  animator->Play("c");
  Frames(30);
  // Each problem is reported once for the play, not in each of the 30 frames.
  EXPECT_EQ(capture.Count("no object at 'nobody'"), 1);
  EXPECT_EQ(capture.Count("no Tint on 'hand'"), 1);
  EXPECT_EQ(capture.Count("unknown property Transform.colour"), 1);
  EXPECT_GT(child->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(ClipFixture, StatesFollowTheClipOrder) {
  animator->AddClip(MakeClip("one", 1));
  animator->AddClip(MakeClip("two", 2));
  animator->AddClip(MakeClip("three", 3));
  auto states = animator->States();
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]->Name(), "one");
  EXPECT_EQ(states[2]->Name(), "three");
  EXPECT_FLOAT_EQ(states[1]->Length(), 2.0f);
}

TEST(AnimationClipJson, LoadsCurvesEventsAndWrapMode) {
  auto doc = engine::JsonValue::parse(R"({
    "name": "bounce", "wrapMode": "Loop",
    "curves": [{"path": "hand", "type": "Transform", "property": "localScale.x",
                "curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 2}]}}],
    "events": [{"time": 0.3, "function": "Late"}, {"time": 0.1, "function": "Early", "intParameter": 2}]})");
  AnimationClip clip;
  engine::JsonReader reader(doc, {});
  clip.VisitFields(reader);
  EXPECT_EQ(clip.Name(), "bounce");
  EXPECT_EQ(clip.WrapMode(), ClipWrapMode::Loop);
  // The JSON gives no length, so it comes from the last curve key at 0.4 s.
  EXPECT_FLOAT_EQ(clip.Length(), 0.4f);
  ASSERT_EQ(clip.Curves().size(), 1u);
  EXPECT_EQ(clip.Curves()[0].property, "localScale.x");
  EXPECT_FLOAT_EQ(clip.Curves()[0].curve.Evaluate(0.4f), 2.0f);
  ASSERT_EQ(clip.Events().size(), 2u);
  EXPECT_EQ(clip.Events()[0].function, "Early");  // in time order
  EXPECT_EQ(clip.Events()[0].intParameter, 2);
}
