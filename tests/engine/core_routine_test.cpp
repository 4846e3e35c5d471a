// Routines and tasks resume on the frame loop and stop when their owner dies or they are cancelled;
// nothing resumes after that.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/task.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

// The expected frame numbers count on this value: a wait of 0.3 s is three frames and one of 200
// ms is two. Changing it shifts them all.
constexpr float kDt = 0.1f;

class Host : public Component {};

// Members are initialised in the order they are declared, so world has to stand before host, which
// is created inside it.
struct RoutineFixture : ::testing::Test {
  World world;
  Host* host = world.CreateGameObject("host")->AddComponent<Host>();
  std::vector<std::string> log;
};

// Logs the frame number before each wait and once at the end, so the log shows in which frame each
// wait ended. The wait is copied into the coroutine's frame, but log is only referenced and must
// outlive every step.
Routine Steps(std::vector<std::string>& log, RoutineWait wait, int steps) {
  for (int i = 0; i < steps; ++i) {
    log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
    // Each wait type is awaited as its own type, so the variant is unpacked here. Whatever is not
    // named in the chain becomes a wait for the next frame.
    if (std::holds_alternative<WaitForSeconds>(wait)) co_await std::get<WaitForSeconds>(wait);
    else if (std::holds_alternative<WaitForFrames>(wait)) co_await std::get<WaitForFrames>(wait);
    else if (std::holds_alternative<WaitForSecondsRealtime>(wait)) co_await std::get<WaitForSecondsRealtime>(wait);
    else co_await WaitForNextFrame{};
  }
  log.push_back("done@" + std::to_string(Time::FrameCount()));
}

struct WaitCase {
  const char* name;
  RoutineWait wait;
  float timeScale;
  std::vector<std::string> expected;
};

class RoutineWaits : public RoutineFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheFrameTheirWaitEnds) {
  world.TimeData().timeScale = GetParam().timeScale;
  world.Step(kDt);  // frame 1
  host->StartRoutine(Steps(log, GetParam().wait, 2));
  // Twelve more frames bring the count to 13, which the half-speed case needs in full: at 0.05 s
  // of scaled time per frame, each wait of 0.3 s takes six frames, giving 1, 7 and 13.
  world.StepFrames(12, kDt);
  EXPECT_EQ(log, GetParam().expected);
}

// Every list starts at frame 1, because the first step runs inside StartRoutine. Two waits follow,
// so a wait of three frames gives 1, 4 and 7.
const WaitCase kWaits[] = {
    {"NextFrame", WaitForNextFrame{}, 1.0f, {"step0@1", "step1@2", "done@3"}},
    {"ThreeFrames", WaitForFrames{3}, 1.0f, {"step0@1", "step1@4", "done@7"}},
    // 0.3 s at 0.1 s per frame: three frames later.
    {"ScaledSeconds", WaitForSeconds{0.3f}, 1.0f, {"step0@1", "step1@4", "done@7"}},
    // Half speed doubles the wait in frames.
    {"ScaledSecondsAtHalfSpeed", WaitForSeconds{0.3f}, 0.5f, {"step0@1", "step1@7", "done@13"}},
    // Real time ignores the time scale.
    {"RealtimeAtHalfSpeed", WaitForSecondsRealtime{0.3f}, 0.5f, {"step0@1", "step1@4", "done@7"}},
    // With time stopped, a scaled wait never ends.
    {"ScaledSecondsWithTimeStopped", WaitForSeconds{0.1f}, 0.0f, {"step0@1"}},
};

// The case's name becomes part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaits, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// Never ends by itself. The count is one for the start plus one for each frame that resumes it, so
// a count that stands still means the routine has stopped.
Routine Counter(int& count) {
  for (;;) {
    ++count;
    co_await WaitForNextFrame{};
  }
}

TEST_F(RoutineFixture, FirstStepRunsInsideStart) {
  int count = 0;
  host->StartRoutine(Counter(count));
  EXPECT_EQ(count, 1);
}

TEST_F(RoutineFixture, StopsWhenOwnerDisabledOrDestroyedAndNeverResumes) {
  int count = 0;
  host->StartRoutine(Counter(count));
  // One step at the start and two resumed ones make three.
  world.StepFrames(2, kDt);
  EXPECT_EQ(count, 3);
  host->SetEnabled(false);
  world.StepFrames(3, kDt);
  EXPECT_EQ(count, 3);
  host->SetEnabled(true);
  world.StepFrames(2, kDt);
  EXPECT_EQ(count, 3) << "a stopped routine does not come back with its owner";

  int second = 0;
  host->StartRoutine(Counter(second));
  // Destroying the object stops the routine before its next step, so second keeps the 1 from its
  // start. The scheduler must then hold neither this routine nor the one stopped by disabling.
  world.Destroy(&host->GetGameObject());
  world.StepFrames(3, kDt);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(world.GetScheduler().RunningRoutineCount(), 0);
}

TEST_F(RoutineFixture, StopOneByHandleAndStopAll) {
  int a = 0, b = 0;
  RoutineHandle ha = host->StartRoutine(Counter(a));
  host->StartRoutine(Counter(b));
  // The handle reads as stopped at once, without waiting for a frame. Only this routine is
  // affected: a keeps its first step, while b goes on to 1 + 2 = 3.
  host->StopRoutine(ha);
  EXPECT_FALSE(ha.IsRunning());
  world.StepFrames(2, kDt);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  host->StopAllRoutines();
  world.StepFrames(2, kDt);
  EXPECT_EQ(b, 3);
}

// The handle is taken by reference because it does not exist yet when the first step runs inside
// StartRoutine. By the second step the caller has assigned it.
Routine SelfStopping(Host& host, RoutineHandle& self, int& count) {
  ++count;
  co_await WaitForNextFrame{};
  ++count;
  host.StopRoutine(self);  // stopping itself while it runs: the frame is destroyed after it suspends
  co_await WaitForNextFrame{};
  ++count;
}

TEST_F(RoutineFixture, RoutineMayStopItself) {
  int count = 0;
  RoutineHandle self;
  self = host->StartRoutine(SelfStopping(*host, self, count));
  world.StepFrames(4, kDt);
  // Stopping does not cut the current step short, but the await after it is never resumed. The
  // first two increments count and the third does not.
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(self.IsRunning());
}

Routine Throws(int& count) {
  ++count;
  co_await WaitForNextFrame{};
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineFixture, FailingStepIsLoggedAndEndsTheRoutine) {
  ScopedLogCapture capture;
  int count = 0;
  RoutineHandle h = host->StartRoutine(Throws(count));
  // The exception is thrown in the first of these frames and does not leave StepFrames. The two
  // frames after it add no second log line, since the routine has already ended.
  world.StepFrames(3, kDt);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(capture.Count("routine broke"), 1);
}

Routine WaitsForOther(std::vector<std::string>& log, RoutineHandle other) {
  co_await other;
  log.push_back("after@" + std::to_string(Time::FrameCount()));
}

Routine EndOfFrameRoutine(std::vector<std::string>& log) {
  co_await WaitForEndOfFrame{};
  log.push_back("end-of-frame@" + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineAndTheEndOfFrame) {
  world.Step(kDt);
  // The child logs its first step at once, while the two routines started after it suspend before
  // logging anything. Its wait of two frames from frame 1 ends in frame 3.
  RoutineHandle child = host->StartRoutine(Steps(log, WaitForFrames{2}, 1));
  host->StartRoutine(WaitsForOther(log, child));
  host->StartRoutine(EndOfFrameRoutine(log));
  world.StepFrames(5, kDt);
  // Asserted, not just expected, because the indexed reads below need all four entries.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "step0@1");
  // Started between frames: the next end of frame is frame 2's.
  EXPECT_EQ(log[1], "end-of-frame@2");
  EXPECT_EQ(log[2], "done@3");
  // The waiting routine comes after the one it waits for, so it resumes in the same pass.
  EXPECT_EQ(log[3], "after@3");
}

TEST_F(RoutineFixture, StartingOnAnInactiveComponentIsRefused) {
  ScopedLogCapture capture;
  int count = 0;
  // The component itself stays enabled, but its object is inactive, and that is enough for a
  // refusal. Not even the first step runs, and the returned handle can still be asked whether it
  // is running.
  host->GetGameObject().SetActive(false);
  RoutineHandle h = host->StartRoutine(Counter(count));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(count, 0);
  EXPECT_EQ(capture.Errors(), 1);
}

// ---- tasks ----

Task<int> AddAfterFrames(int a, int b, std::vector<std::string>& log) {
  log.push_back("begin@" + std::to_string(Time::FrameCount()));
  co_await Tasks::NextFrame();
  log.push_back("middle@" + std::to_string(Time::FrameCount()));
  // The delay is in milliseconds: 200 at 0.1 s per frame is two frames, so a task in its middle
  // part at frame 2 ends at frame 4.
  co_await Tasks::Delay(200);
  log.push_back("end@" + std::to_string(Time::FrameCount()));
  co_return a + b;
}

TEST_F(RoutineFixture, TaskRunsEagerlyThenResumesOnTheFrameLoop) {
  world.Step(kDt);
  auto task = AddAfterFrames(2, 3, log);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1"}));
  EXPECT_FALSE(task.IsCompleted());
  world.StepFrames(4, kDt);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), 5);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "middle@2", "end@4"}));
}

Task<int> Immediate() { co_return 7; }

Task<int> AwaitsChild() {
  int v = co_await Immediate();
  co_await Tasks::WaitUntil([] { return true; });  // already true: no suspension
  co_return v * 2;
}

TEST_F(RoutineFixture, TaskMayFinishSynchronously) {
  // No frame is stepped here. Each await finds its result ready, so the whole body runs inside
  // this call and returns 7 * 2.
  auto task = AwaitsChild();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), 14);
}

// The condition is never true, so only the token can end the wait. The flag is set after the await
// and shows whether the body went on past it.
Task<void> WaitsForever(CancellationToken token, bool& resumedAfterCancel) {
  co_await Tasks::WaitUntil([] { return false; }, token);
  resumedAfterCancel = true;
}

TEST_F(RoutineFixture, CancellationEndsTheTaskAtItsAwaitAndNothingRunsAfter) {
  CancellationTokenSource source;
  bool resumed = false;
  auto task = WaitsForever(source.Token(), resumed);
  world.StepFrames(2, kDt);
  EXPECT_FALSE(task.IsCompleted());
  source.Cancel();
  world.Step(kDt);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Status(), TaskStatus::Canceled);
  EXPECT_FALSE(resumed);
  // Cancellation has its own status, apart from failure, and reaches whoever asks for the result
  // as an exception.
  EXPECT_THROW(task.GetResult(), OperationCanceledException);
}

TEST_F(RoutineFixture, TokenTiedToAnObjectCancelsWhenItIsDestroyed) {
  bool resumed = false;
  // The token is taken while the host is alive. Destroying the host's object cancels it, with no
  // source for the test to call.
  auto task = WaitsForever(host->DestroyCancellationToken(), resumed);
  world.Step(kDt);
  world.Destroy(&host->GetGameObject());
  world.Step(kDt);
  EXPECT_EQ(task.Status(), TaskStatus::Canceled);
  EXPECT_FALSE(resumed);
}

Task<void> FailsLater() {
  co_await Tasks::NextFrame();
  throw std::runtime_error("task broke");
}

TEST_F(RoutineFixture, ForgottenTaskFailureIsLoggedOnceAndCancellationIsNot) {
  ScopedLogCapture capture;
  // Once the task is forgotten, no caller is left to receive its exception, so the log is the only
  // place where the failure shows.
  FailsLater().Forget();
  CancellationTokenSource source;
  bool resumed = false;
  WaitsForever(source.Token(), resumed).Forget();
  source.Cancel();
  world.StepFrames(2, kDt);
  EXPECT_EQ(capture.Count("task broke"), 1);
  // The one error belongs to the failing task and the cancelled one adds none. A live count of
  // zero shows that both frames were released although nobody held the tasks.
  EXPECT_EQ(capture.Errors(), 1);
  EXPECT_EQ(world.GetScheduler().LiveTaskCount(), 0);
}

Task<std::string> FromSource(TaskCompletionSource<std::string>& tcs) {
  std::string v = co_await tcs.GetTask();
  co_return v + "!";
}

TEST_F(RoutineFixture, CompletionSourceResumesItsWaiter) {
  TaskCompletionSource<std::string> tcs;
  auto task = FromSource(tcs);
  EXPECT_FALSE(task.IsCompleted());
  // The waiter is resumed before this call returns, with no frame stepped. A second result is
  // refused and leaves the first in place.
  EXPECT_TRUE(tcs.TrySetResult("done"));
  EXPECT_FALSE(tcs.TrySetResult("again"));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), "done!");
}

TEST(TaskShutdown, WorldTeardownFreesWaitingTasks) {
  // Under AddressSanitizer this fails with a leak if waiting task frames outlive the world.
  bool resumed = false;
  {
    World world;
    CancellationTokenSource never;
    WaitsForever(never.Token(), resumed).Forget();
    // Locals are destroyed in reverse order, so this task and the source go first and the world
    // last, while the forgotten task is still waiting.
    auto kept = WaitsForever(never.Token(), resumed);
    world.Step(kDt);
    EXPECT_EQ(world.GetScheduler().LiveTaskCount(), 2);
  }
  EXPECT_FALSE(resumed);
}

}  // namespace

namespace {

// The pointer is held twice while the routine waits: once by the parameter in the coroutine's
// frame and once by the lambda's capture.
Routine WaitsOnShared(std::shared_ptr<bool> flag) {
  co_await WaitUntil([flag] { return *flag; });
}

Task<void> TaskWaitsOnShared(std::shared_ptr<bool> flag) {
  co_await Tasks::WaitUntil([flag] { return *flag; });
}

TEST_F(RoutineFixture, WaitConditionsAreReleasedExactlyOnce) {
  // The captured pointer's count shows a condition destroyed twice (or never).
  auto flag = std::make_shared<bool>(false);
  host->StartRoutine(WaitsOnShared(flag));
  auto task = TaskWaitsOnShared(flag);
  // Both coroutines are still waiting after this frame, each holding two copies. With the test's
  // own pointer that makes 1 + 2 + 2 = 5.
  world.Step(kDt);
  // Ours, each frame's parameter, and each waiting condition.
  EXPECT_EQ(flag.use_count(), 5);
  *flag = true;
  world.StepFrames(2, kDt);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(world.GetScheduler().RunningRoutineCount(), 0);
  task = Task<void>();  // the finished frame, and its parameter, go with the task
  EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace
