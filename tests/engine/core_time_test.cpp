// The frame clock: scaled and unscaled time, fixed steps, the capture frame rate, and a loop that
// keeps advancing frames when time is stopped.

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

struct Stepper : Component {
  int fixed = 0;
  int updates = 0;
  float lastDelta = -1;
  void FixedUpdate() override { ++fixed; }
  void Update() override {
    ++updates;
    lastDelta = Time::DeltaTime();
  }
};

struct FixedCase {
  const char* name;
  float fixedStep;
  float timeScale;
  float frameDelta;
  int frames;
  int expectedFixed;
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, RunAsOftenAsScaledTimeAllows) {
  const auto& c = GetParam();
  World world;
  world.TimeData().fixedDeltaTime = c.fixedStep;
  world.TimeData().timeScale = c.timeScale;
  auto* s = world.CreateGameObject("s")->AddComponent<Stepper>();
  // Scaled time left over from one frame carries into the next: frames of 0.01 s with a fixed step
  // of 0.02 s give one fixed update every second frame, so three in six.
  world.StepFrames(c.frames, c.frameDelta);
  EXPECT_EQ(s->fixed, c.expectedFixed);
  EXPECT_EQ(s->updates, c.frames) << "frames always advance";
  EXPECT_EQ(Time::FrameCount(), c.frames);
}

// Where the fixed step is not zero, the expected count is frames * frameDelta * timeScale /
// fixedStep. At half speed that is 4 * 0.02 * 0.5 / 0.01 = 4. A fixed step of zero means no fixed
// updates, not endless ones.
const FixedCase kFixed[] = {
    {"TwoStepsPerFrame", 0.01f, 1.0f, 0.02f, 5, 10},
    {"OneStepEveryOtherFrame", 0.02f, 1.0f, 0.01f, 6, 3},
    {"HalfSpeed", 0.01f, 0.5f, 0.02f, 4, 4},
    {"FixedStepZero", 0.0f, 1.0f, 0.02f, 5, 0},
    {"TimeScaleZero", 0.02f, 0.0f, 0.02f, 5, 0},
    {"BothZero", 0.0f, 0.0f, 0.02f, 5, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, FixedSteps, ::testing::ValuesIn(kFixed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Time, ScaledAndUnscaledClocks) {
  World world;
  world.TimeData().timeScale = 0.5f;
  world.StepFrames(4, 0.1f);
  // Four frames of 0.1 s add up to 0.4 s of real time and, at half speed, 0.2 s of game time. The
  // sums are compared with a tolerance because rounding builds up over the frames.
  EXPECT_NEAR(Time::TimeSinceStart(), 0.2, 1e-5);
  EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 0.4, 1e-5);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
}

TEST(Time, LongFramesAreClampedForGameTimeOnly) {
  World world;
  // The frame is longer than the maximum, so game time advances by the maximum only, while the
  // unscaled delta keeps the full two seconds.
  world.Step(2.0f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), world.TimeData().maximumDeltaTime);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
}

TEST(Time, CaptureFramerateFixesEveryFrame) {
  World world;
  Time::SetCaptureFramerate(50);
  // The 0.5 s passed in is ignored: 50 frames per second make every frame 1 / 50 = 0.02 s.
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
}

TEST(Time, TickUsesTheInjectedClock) {
  auto clock = std::make_shared<ManualClock>();
  WorldOptions options;
  options.clock = clock;
  World world(options);
  // With no earlier reading to compare against, this tick only sets the starting point. The 0.25 s
  // is measured by the second one.
  world.Tick();  // the first tick starts the clock
  clock->Advance(0.25);
  world.Tick();
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
}

}  // namespace
