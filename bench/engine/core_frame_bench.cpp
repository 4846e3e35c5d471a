// The per-frame cost of the engine core: a frame with 1,000 active components whose Update does
// nothing, and a frame with 1,000 routines that wait.

#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"

namespace {

// Fills a world with 1,000 components or 1,000 routines, then times single calls of World::Step.
// The memory clobber in Update keeps the compiler from treating the empty body as nothing to do.
struct Empty : engine::Component {
  void Update() override { benchmark::ClobberMemory(); }
};

struct Waiter : engine::Component {};

// Steps of 0.016 s make one wait last about 62,500 frames, so nearly all the measured frames find
// the routines still waiting. The endless loop keeps the count at 1,000 when a wait does end.
engine::Routine WaitLong() {
  for (;;) co_await engine::WaitForSeconds(1000.0f);
}

engine::Routine WaitFrames() {
  for (;;) co_await engine::WaitForNextFrame();
}

void BM_FrameWith1000Components(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateGameObject("c")->AddComponent<Empty>();
  // One frame runs before the timed loop, so work done only in the first frame stays out of the
  // result.
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_FrameWith1000Components)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000WaitingRoutines(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::World world;
  auto* host = world.CreateGameObject("host")->AddComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) host->StartRoutine(WaitLong());
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_FrameWith1000WaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000RoutinesResumingEveryFrame(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::World world;
  auto* host = world.CreateGameObject("host")->AddComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) host->StartRoutine(WaitFrames());
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_FrameWith1000RoutinesResumingEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
