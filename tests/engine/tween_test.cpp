/*
 * Drives the tween engine through a real world with hand-picked time steps and checks the values,
 * callback order and handle state that result. Most tests make tweens on one object's transform,
 * step the world, and compare the transform with what the elapsed time should give; callbacks
 * append names to a shared log, so firing order is checked as a list. Linear easing is set where
 * intermediate values should be simple fractions. Later tests cover lifetime: destroyed targets,
 * released captures, nested tweens and handles that outlive their world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

// Six of these make 0.1 s and fifteen make 0.25 s, which is how frame counts below turn into tween
// progress.
constexpr float kFrame = 1.0f / 60.0f;

// Members initialise in declaration order, and that order matters: go is created without naming a
// world, so world comes first, and t binds to go's transform. Reordering them would use members
// before they exist.
struct TweenFixture : ::testing::Test {
  World world;
  GameObject* go = GameObject::Create("item");
  Transform& t = go->GetTransform();
  std::vector<std::string> log;

  // Large steps stand for many frames; the frame-time clamp would cut them.
  TweenFixture() { world.TimeData().maximumDeltaTime = 100.0f; }

  // The returned callback holds its own copy of the text but a pointer to the fixture, so it may
  // fire long after this call, yet only while the fixture lives.
  TweenCallback Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  void Frames(int n, float dt = kFrame) { world.StepFrames(n, dt); }
  float X() const { return t.LocalPosition().x; }
};

// A component whose Update makes tweens, as game code does.
class TweenMaker : public Component {
 public:
  // Runs in a single Update and is then dropped; set it again to run another.
  std::function<void(TweenMaker&)> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) {
      // Moved out and cleared before the call, so the function runs once and may assign a new
      // onUpdate without destroying itself while it executes. The explicit nullptr is needed
      // because a moved-from std::function is left in an unspecified state.
      auto f = std::move(onUpdate);
      onUpdate = nullptr;
      f(*this);
    }
  }
};

}  // namespace

// Both ends must be hit within 1e-5, which a bare exponential would miss: 2^(10(p-1)) is still
// about 0.00098 at p = 0. The half-way values tell the curves apart, for example OutQuint gives 1
// - 0.5^5 = 0.96875, and InBack goes negative because it first pulls back.
TEST(TweenEasing, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
  struct Case {
    Ease ease;
    float half;  // value at progress 0.5
  };
  // InBounce mirrors OutBounce, so their half-way values add up to 1: 0.234375 + 0.765625.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
      {Ease::InQuart, 0.0625f},    {Ease::OutQuint, 0.96875f},   {Ease::InSine, 0.29289f},
      {Ease::OutSine, 0.70711f},   {Ease::InExpo, 0.03125f},     {Ease::OutExpo, 0.96875f},
      {Ease::InCirc, 0.13397f},    {Ease::OutCirc, 0.86603f},    {Ease::InBack, -0.08770f},
      {Ease::OutBack, 1.08770f},   {Ease::InOutBack, 0.5f},      {Ease::OutBounce, 0.765625f},
      {Ease::InBounce, 0.234375f}, {Ease::InOutBounce, 0.5f},    {Ease::OutElastic, 1.015625f},
      {Ease::Default, 0.75f},  // the built-in default is OutQuad
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Easing::Name(c.ease));
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-4f);
    // Names must survive a round trip through Parse, Default included.
    EXPECT_EQ(Easing::Parse(Easing::Name(c.ease)), c.ease);
  }
  EXPECT_EQ(Easing::Parse("OutBack"), Ease::OutBack);
  // Parsing is case-sensitive, and an unknown or empty name gives an empty optional rather than a
  // fallback ease.
  EXPECT_FALSE(Easing::Parse("outback").has_value());
  EXPECT_FALSE(Easing::Parse("").has_value());
}

TEST_F(TweenFixture, MoveRunsItsDurationAndCompletesOnTheLastFrame) {
  Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete(Note("done"));
  EXPECT_TRUE(tw.IsActive());
  EXPECT_TRUE(tw.IsPlaying());
  // 0.1 s of a 0.25 s linear move is 0.4 of the way.
  Frames(6);  // 0.1 s
  EXPECT_NEAR(X(), 0.4f, 1e-4f);
  // Fourteen frames are about 0.233 s, one short of the end, so neither completion nor
  // deactivation may have happened yet.
  Frames(8);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(tw.IsActive());
  Frames(1);  // 15 frames: 0.25 s
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(tw.IsPlaying());
  // Extra frames show that the completion does not fire again and that the runner has dropped the
  // tween.
  Frames(5);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(Tweens::Runner().ActiveCount(), 0);
}

TEST_F(TweenFixture, DefaultEaseIsTheRunnersDefault) {
  Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
  world.Step(0.5f);
  EXPECT_NEAR(X(), 0.75f, 1e-4f);  // OutQuad
  // Applies to the tween made below. Half way, InQuad gives 0.5 * 0.5 = 0.25 where OutQuad gave
  // 0.75.
  Tweens::Runner().SetDefaultEase(Ease::InQuad);
  t.SetLocalPosition({0, 0, 0});
  // The first tween still has half a second to run; unless it is killed, it would go on writing
  // the same position as the second one.
  Tweens::Kill(go);
  Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
  world.Step(0.5f);
  EXPECT_NEAR(X(), 0.25f, 1e-4f);
}

TEST_F(TweenFixture, WorldMoveScaleAndPerAxisScale) {
  auto* parent = GameObject::Create("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  // With false the local position stays at 0, so the object jumps to world x = 10. The world-space
  // move to 12 is then at 11 half way, which is 1 in the parent's space.
  t.SetParent(&parent->GetTransform(), false);
  Tweens::Move(t, {12, 2, 0}, 1.0f).SetEase(Ease::Linear);
  Tweens::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
  Tween axis;
  world.Step(0.5f);
  EXPECT_EQ(t.Position(), Vector3(11, 1, 0));
  EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 0));
  EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
  world.Step(0.5f);
  // Starts from the scale of 3 the uniform tween has just reached, so half way each axis has its
  // own mean: (3+1)/2, (3+5)/2 and 3.
  axis = Tweens::Scale(t, Vector3(1, 5, 3), 1.0f).SetEase(Ease::Linear);
  world.Step(0.5f);
  EXPECT_EQ(t.LocalScale(), Vector3(2, 4, 3));
}

TEST_F(TweenFixture, RotationTurnsBeyond360OrTheShortestWay) {
  Tweens::LocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
  world.Step(0.125f);  // 90 degrees
  EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-2f);
  world.Step(0.5f);  // 450 degrees, shown as 90
  EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-2f);
  world.Step(0.125f);  // 540
  EXPECT_NEAR(t.LocalEulerAngles().z, 180.0f, 1e-2f);
  world.Step(0.25f);
  EXPECT_NEAR(std::fmod(t.LocalEulerAngles().z, 360.0f), 0.0f, 1e-2f);

  // From 350 to 10 is 20 degrees forward across the wrap, so half way is 360, the same angle as 0.
  t.SetLocalEulerAngles({0, 0, 350});
  Tweens::LocalRotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  world.Step(0.5f);  // shortest: through 0, not back through 180
  EXPECT_NEAR(std::fmod(t.LocalEulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-2f);
}

TEST_F(TweenFixture, SequenceTimingWithAppendJoinInsertCallbacksAndIntervals) {
  // x: 0 -> 1 over [0, 1], then 1 -> 3 over [1, 2]; y: 0 -> 2 over [0, 0.5] (joined with the first
  // move); z: 0 -> 1 over [0.25, 0.75] (inserted); a callback at 2; an interval to 2.5.
  auto axis = [this](int i, float to, float duration) {
    // Tweens one axis through a getter and setter pair. The setter reads the whole position back
    // and replaces just component i, so tweens running at the same time on other axes keep their
    // values.
    return Tweens::To(&t, [this, i] { return t.LocalPosition()[i]; },
                      [this, i](float v) {
                        Vector3 p = t.LocalPosition();
                        p[i] = v;
                        t.SetLocalPosition(p);
                      },
                      to, duration)
        .SetEase(Ease::Linear);
  };
  Sequence seq = Tweens::NewSequence();
  seq.Append(axis(0, 1.0f, 1.0f).OnComplete(Note("x1")))
      .Join(axis(1, 2.0f, 0.5f))
      .Append(axis(0, 3.0f, 1.0f).OnComplete(Note("x2")))
      .Insert(0.25f, axis(2, 1.0f, 0.5f))
      .AppendCallback(Note("at 2"))
      .AppendInterval(0.5f)
      .OnComplete(Note("sequence"));
  // The two appended moves give 2 s and the interval 0.5 s. The joined and inserted tweens end at
  // 0.5 and 0.75, inside that span, so they add nothing.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

  struct Expect {
    float x, y, z;
    std::vector<std::string> log;
  };
  // One row per 0.25 s step, with the log as accumulated so far. The fifth row is 1.25 s: a
  // quarter of the way from 1 to 3 gives x = 1.5. The eighth is 2 s, where the second move's
  // completion comes before the callback placed at the same time.
  const std::vector<Expect> steps = {
      {0.25f, 1.0f, 0.0f, {}},   {0.5f, 2.0f, 0.5f, {}},    {0.75f, 2.0f, 1.0f, {}},
      {1.0f, 2.0f, 1.0f, {"x1"}}, {1.5f, 2.0f, 1.0f, {"x1"}}, {2.0f, 2.0f, 1.0f, {"x1"}},
      {2.5f, 2.0f, 1.0f, {"x1"}}, {3.0f, 2.0f, 1.0f, {"x1", "x2", "at 2"}},
      {3.0f, 2.0f, 1.0f, {"x1", "x2", "at 2"}}, {3.0f, 2.0f, 1.0f, {"x1", "x2", "at 2", "sequence"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("after " + std::to_string((i + 1) * 0.25) + " s");
    world.Step(0.25f);
    EXPECT_NEAR(t.LocalPosition().x, steps[i].x, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().y, steps[i].y, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().z, steps[i].z, 1e-4f);
    EXPECT_EQ(log, steps[i].log);
    EXPECT_EQ(seq.IsActive(), i + 1 < steps.size());
  }
}

TEST_F(TweenFixture, ABigStepThroughASequenceRunsEveryPartInOrder) {
  // The second move starts from where the first ended, even when one frame covers both.
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMove(t, {0, 0.2f, 0}, 1.5f).SetEase(Ease::Linear).OnComplete(Note("up")))
      .Append(Tweens::LocalMove(t, {0, 0, 0}, 1.5f).SetEase(Ease::Linear).OnComplete(Note("down")))
      .OnComplete(Note("bob"));
  // 1.5 s finish the first move and the other 0.75 s carry over into the second, which is half way
  // down from 0.2, at 0.1.
  world.Step(2.25f);
  EXPECT_NEAR(t.LocalPosition().y, 0.1f, 1e-4f);
  EXPECT_EQ(log, std::vector<std::string>{"up"});
  // Far more time than the 0.75 s left; the surplus is ignored and the last part completes before
  // its sequence.
  world.Step(5.0f);
  EXPECT_NEAR(t.LocalPosition().y, 0.0f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "bob"}));
}

// Restart jumps back to the start for each run, Yoyo runs every second one backwards, and
// Incremental starts each run where the last ended. An even Yoyo count therefore finishes at the
// start value, as the two-run case shows.
TEST_F(TweenFixture, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> atEachHalfSecond;  // x after 0.5, 1.0, 1.5, ... seconds of a 1 s tween 0 -> 1
    float final;
  };
  const std::vector<Case> cases = {
      {LoopType::Restart, 3, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}, 1.0f},
      {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, 1.0f},
      {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f}, 0.0f},
      {LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops));
    // The move reads its start from the current position, and the case before may have left x at 1
    // or 3.
    t.SetLocalPosition({0, 0, 0});
    log.clear();
    Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete(Note("done"));
    // The duration covers all runs: three loops of 1 s report 3 s.
    EXPECT_FLOAT_EQ(tw.Duration(), static_cast<float>(c.loops));
    for (std::size_t i = 0; i < c.atEachHalfSecond.size(); ++i) {
      world.Step(0.5f);
      // At a loop boundary a restart shows the start of the next run.
      EXPECT_NEAR(X(), c.atEachHalfSecond[i], 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(X(), c.final, 1e-4f);
    // Completion fires once for the whole tween, not once per run.
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TweenFixture, EndlessLoopsNeverCompleteUntilKilled) {
  // A loop count of -1 means no end, so completion can come only through Kill(true).
  Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo)
                 .OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(600);  // 10 s: 20 runs
  EXPECT_TRUE(tw.IsPlaying());
  EXPECT_TRUE(log.empty());
  world.Step(0.25f);  // half way through run 21 (forward)
  EXPECT_NEAR(X(), 0.5f, 1e-3f);
  tw.Kill(true);  // completes the current run
  EXPECT_NEAR(X(), 1.0f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenFixture, KillWithoutCompletingLeavesTheValueAndSkipsCompletion) {
  Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(Note("complete")).OnKill(Note("kill"));
  world.Step(0.5f);
  tw.Kill();
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_EQ(log, std::vector<std::string>{"kill"});
  EXPECT_FALSE(tw.IsActive());
  world.Step(1.0f);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  tw.Kill(true);  // ended already: nothing happens
  EXPECT_EQ(log, std::vector<std::string>{"kill"});
}

// Completing plays the remaining parts in timeline order: the half-done move, the callback, then
// the scale that had not begun. Kill callbacks follow once the sequence itself has completed, the
// nested tween's before the sequence's own.
TEST_F(TweenFixture, KillWithCompletingJumpsToTheEndThenCompletesThenKills) {
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnComplete(Note("move")))
      .AppendCallback(Note("callback"))
      .Append(Tweens::Scale(t, 2.0f, 1.0f).OnComplete(Note("scale")).OnKill(Note("scale killed")))
      .OnComplete(Note("sequence"))
      .OnKill(Note("sequence killed"));
  world.Step(0.5f);
  seq.Kill(true);
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"move", "callback", "scale", "sequence", "scale killed", "sequence killed"}));
}

// All three end within the one big step, at 0.5, 0.3 and 0.4 s, yet they report in creation order
// rather than by end time. A tween's kill callback follows its own completion before the next
// tween is handled.
TEST_F(TweenFixture, CompletionsOfOneFrameRunInTheOrderTheTweensWereMade) {
  auto* other = GameObject::Create("other");
  Tweens::LocalMove(other->GetTransform(), {1, 0, 0}, 0.5f).OnComplete(Note("first")).OnKill(Note("first killed"));
  Tweens::Scale(t, 2.0f, 0.3f).OnComplete(Note("second"));
  Tweens::LocalMove(t, {1, 0, 0}, 0.4f).OnComplete(Note("third"));
  world.Step(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first killed", "second", "third"}));
}

TEST_F(TweenFixture, DurationZeroAppliesInTheFrameItIsMade) {
  // The bounce of a part: scale to 0 at once, then up to zone scale + 0.1 in 0.5 s, then down to the
  // zone scale in 0.1 s, the last one made in the completion of the one before.
  auto* maker = go->AddComponent<TweenMaker>();
  maker->onUpdate = [this](TweenMaker&) {
    Tweens::Scale(t, 0.0f, 0.0f).OnComplete(Note("zero"));
    Tweens::Scale(t, 0.9f, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
      log.push_back("up");
      Tweens::Scale(t, 0.8f, 0.1f).SetEase(Ease::Linear).OnComplete(Note("down"));
    });
  };
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 0.0f);
  EXPECT_EQ(log, std::vector<std::string>{"zero"});
  // The 0.9 tween began in the frame it was made, from the 0 just applied, without counting that
  // frame's time: 0.25 of 0.5 s gives 0.45.
  world.Step(0.25f);
  EXPECT_NEAR(t.LocalScale().x, 0.45f, 1e-4f);
  world.Step(0.25f);
  EXPECT_NEAR(t.LocalScale().x, 0.9f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "up"}));
  // The tween made in the completion callback starts from 0.9, so half of its 0.1 s gives 0.85.
  world.Step(0.05f);
  EXPECT_NEAR(t.LocalScale().x, 0.85f, 1e-4f);
  world.Step(0.05f);
  EXPECT_NEAR(t.LocalScale().x, 0.8f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "up", "down"}));
}

TEST_F(TweenFixture, ATweenMadeAfterTheTweenPhaseStartsWithTheNextFrame) {
  auto* maker = go->AddComponent<TweenMaker>();
  maker->onUpdate = [this](TweenMaker& m) {
    // The fixture is passed as a parameter, not captured: a coroutine copies its parameters into
    // its own frame, while captures live in this temporary lambda, which is gone by the time the
    // routine resumes after co_await.
    m.StartRoutine([](TweenFixture* f) -> Routine {
      co_await WaitForEndOfFrame{};
      Tweens::LocalMove(f->t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    }(this));
  };
  world.Step(0.1f);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  world.Step(0.25f);  // the first step of the new tween already counts this frame's time
  EXPECT_NEAR(X(), 0.25f, 1e-4f);
}

TEST_F(TweenFixture, DelayWaitsAndTheStartIsReadWhenItEnds) {
  Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  world.Step(0.25f);
  t.SetLocalPosition({-1, 0, 0});  // still waiting: this becomes the start
  // This step uses up the rest of the delay exactly, so the move has read -1 as its start but not
  // advanced. Half a second later it is midway between -1 and 1, at 0.
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(X(), -1.0f);
  world.Step(0.5f);
  EXPECT_NEAR(X(), 0.0f, 1e-4f);
  // The delay counts towards the duration: 0.5 + 1.0.
  EXPECT_FLOAT_EQ(tw.Duration(), 1.5f);
}

TEST_F(TweenFixture, TimeScaleStopsScaledTweensButNotThoseThatIgnoreIt) {
  auto* other = GameObject::Create("ui");
  Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalMove(other->GetTransform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
  world.TimeData().timeScale = 0.0f;
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_NEAR(other->GetTransform().LocalPosition().x, 0.25f, 1e-4f);
  // At double speed 0.25 s count as 0.5 s for the scaled tween, while the other one just adds
  // another 0.25 s, so both meet at 0.5.
  world.TimeData().timeScale = 2.0f;
  world.Step(0.25f);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_NEAR(other->GetTransform().LocalPosition().x, 0.5f, 1e-4f);
}

// Destroying a target ends its tweens without completion or kill callbacks and without log output.
// One nested tween with a dead target takes the whole sequence down, so its later callback does
// not fire either.
TEST_F(TweenFixture, ATargetThatDiesKillsItsTweensSilently) {
  ScopedLogCapture capture;
  auto* owner = GameObject::Create("owner")->AddComponent<TweenMaker>();
  Tween plain = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(t, 2.0f, 1.0f)).AppendCallback(Note("callback")).OnComplete(Note("sequence"));
  // A tween on a component, made in the frame the component dies: never stepped, never leaked.
  Tween onComponent = Tweens::To(owner, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
  world.Step(0.5f);
  world.Destroy(go);
  world.Destroy(&owner->GetGameObject());
  world.Step(0.5f);
  world.Step(1.0f);
  EXPECT_FALSE(plain.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(onComponent.IsActive());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(capture.Warnings() + capture.Errors(), 0);
  EXPECT_EQ(Tweens::Runner().ActiveCount(), 0);
  // Killing or rewinding a tween of a dead target does nothing either.
  plain.Kill(true);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenFixture, WithoutSafeModeADeadTargetIsReported) {
  ScopedLogCapture capture;
  // With safe mode off the same situation logs a message, once, and the tween is still removed.
  Tweens::Runner().SetSafeMode(false);
  Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
  world.Destroy(go);
  world.Step(0.5f);
  EXPECT_EQ(capture.Count("target was destroyed"), 1);
  EXPECT_EQ(Tweens::Runner().ActiveCount(), 0);
}

TEST_F(TweenFixture, AnEndedTweenReleasesWhatItsBindingsHeld) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  Tween tw = Tweens::To(&t, [held] { return static_cast<float>(*held); }, [held](float v) { *held = static_cast<int>(v); },
                        10.0f, 1.0f)
                 .OnComplete([held] {});
  // From here just the copies inside the tween's getter, setter and completion callback keep the
  // integer alive, so the weak pointer shows when the tween lets go of them.
  held.reset();
  world.Step(0.5f);
  EXPECT_FALSE(watch.expired());
  world.Destroy(go);
  world.Step(0.1f);
  // The handle is still kept, but the tween it refers to holds nothing any more.
  EXPECT_TRUE(tw.Valid());
  EXPECT_TRUE(watch.expired());
}

TEST_F(TweenFixture, CallbacksBoundToADeadComponentAreSkipped) {
  auto* listener = GameObject::Create("listener")->AddComponent<TweenMaker>();
  int calls = 0;
  // The binding ties the callback to the listener, not to the tween: the move still reaches 1
  // after the listener is destroyed, and just the call is left out.
  TweenCallback bound = TweenCallback([&calls] { ++calls; }).BoundTo(listener);
  Tweens::LocalMove(t, {1, 0, 0}, 0.5f).OnComplete(bound);
  world.Destroy(&listener->GetGameObject());
  world.Step(1.0f);
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenFixture, KillAllOfATargetFindsTweensOfItsComponents) {
  auto* other = GameObject::Create("other");
  Tween a = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnKill(Note("a"));
  Tween b = Tweens::Scale(t, 2.0f, 1.0f).OnComplete(Note("b complete")).OnKill(Note("b"));
  Tween c = Tweens::LocalMove(other->GetTransform(), {1, 0, 0}, 1.0f);
  // A tween without a target matches no kill by target, so it must survive the calls below.
  Tween untargeted = Tweens::To(static_cast<Object*>(nullptr), [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
  world.Step(0.5f);
  // Returns how many tweens were ended. Both were made on the transform but are found through its
  // game object; the first has no completion callback, so it logs its kill alone.
  EXPECT_EQ(Tweens::Kill(go, true), 2);
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b complete", "b"}));
  EXPECT_TRUE(c.IsActive());
  EXPECT_TRUE(untargeted.IsActive());
  // Nothing is left on this transform, so the count is 0.
  EXPECT_EQ(Tweens::Kill(&t), 0);
  EXPECT_EQ(Tweens::Kill(&other->GetTransform()), 1);
  EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenFixture, RewindRestoresTheStartAndPausesUntilPlayed) {
  t.SetLocalScale({1, 1, 1});
  Tween grow = Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
  world.Step(0.75f);
  EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f);
  // After the 0.25 s delay the scale had run for 0.5 s. Rewinding puts back 1 and pauses but keeps
  // the tween active, so the full second stepped below changes nothing.
  EXPECT_EQ(Tweens::Rewind(go), 1);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
  EXPECT_TRUE(grow.IsActive());
  EXPECT_FALSE(grow.IsPlaying());
  world.Step(1.0f);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
  grow.Play();
  world.Step(0.5f);  // the delay runs again
  EXPECT_NEAR(t.LocalScale().x, 1.25f, 1e-4f);
}

TEST_F(TweenFixture, RewindOfASequenceRestoresInReverseOrder) {
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 1.0f)).Append(Tweens::LocalMove(t, {5, 0, 0}, 1.0f));
  // Half way into the second move, so both have recorded a start: 0 for the first, 1 for the
  // second. Undoing the second and then the first ends at 0; the other order would leave x at 1.
  world.Step(1.5f);
  seq.Rewind();
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(TweenFixture, EaseByCurve) {
  // Flat until half way, then a straight climb: progress 0.75 gives 0.5.
  KeyframeCurve curve({{0, 0, 0, 0}, {0.5f, 0, 0, 2}, {1, 1, 2, 0}});
  Tweens::LocalMove(t, {4, 0, 0}, 1.0f).SetEase(curve);
  world.Step(0.25f);
  EXPECT_NEAR(X(), 0.0f, 1e-4f);
  world.Step(0.5f);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
}

TEST_F(TweenFixture, SequenceLoopsRestartTheirTweensAndCallbacks) {
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
      .AppendCallback(Note("end of run"))
      .SetLoops(2)
      .OnComplete(Note("done"));
  world.Step(0.5f);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  // The second run starts from 0 again, not from the 1 where the first ended; otherwise x would
  // stay at 1 here.
  world.Step(1.0f);  // through the end of run 1, half way into run 2
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_EQ(log, std::vector<std::string>{"end of run"});
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"end of run", "end of run", "done"}));
}

TEST_F(TweenFixture, ASequenceTakesOnlyNewTweensBeforeItStarts) {
  ScopedLogCapture capture;
  // Stepped once before being offered to the sequence, which is what makes it ineligible.
  Tween running = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  world.Step(0.25f);
  Sequence seq = Tweens::NewSequence();
  seq.Append(running);  // already stepped on its own
  EXPECT_EQ(capture.Count("Only a new tween"), 1);
  Tween fresh = Tweens::Scale(t, 2.0f, 1.0f);
  seq.Append(fresh);
  seq.Append(fresh);  // already nested
  EXPECT_EQ(capture.Count("Only a new tween"), 2);
  fresh.Kill();  // nested: controlled by the sequence
  EXPECT_EQ(capture.Count("controlled by its sequence"), 1);
  // This step starts the sequence, so the append after it is refused.
  world.Step(0.25f);
  seq.Append(Tweens::Scale(t, 3.0f, 1.0f));
  EXPECT_EQ(capture.Count("A sequence that has started"), 1);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);  // the refused tween runs on by itself
  // Just the one accepted scale tween counts; the refused appends did not lengthen the sequence.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
}

TEST(TweenRunnerLife, HandlesOutliveTheirWorld) {
  // Declared outside the block so that the handle remains after the world, and the tween in it,
  // are destroyed at the closing brace.
  Tween kept;
  {
    World world;
    auto* go = GameObject::Create("a");
    kept = Tweens::LocalMove(go->GetTransform(), {1, 0, 0}, 1.0f);
    world.Step(0.1f);
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  // Calls on a handle whose world is gone must do nothing; the test passes by getting through
  // them.
  kept.Kill(true);
  kept.Rewind();
  kept.Play();
}
