// The tween phase of a frame with 1,000 running tweens: moves, scales and fades of 1,000 objects, some
// in sequences, at 60 frames per second. Goal: under 100 microseconds per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

struct Tinted : Component {
  Color color = Color::White();
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
};

void BM_TweenPhase1000(benchmark::State& state) {
  World world;
  TweenRunner& runner = TweenRunner::Of(world);
  std::vector<Transform*> transforms;
  std::vector<Tinted*> tints;
  for (int i = 0; i < 1000; ++i) {
    auto* go = GameObject::Create("item");
    transforms.push_back(&go->GetTransform());
    tints.push_back(go->AddComponent<Tinted>());
  }
  // Endless loops, so the count stays at 1,000 for the whole run: 400 moves, 300 scales, 200 fades
  // and 100 two-step sequences (each counted as one tween).
  for (int i = 0; i < 1000; ++i) {
    Transform& t = *transforms[i];
    if (i < 400) {
      Tweens::Move(t, {1, 2, 0}, 1.0f + i * 0.001f).SetLoops(-1, LoopType::Yoyo);
    } else if (i < 700) {
      Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    } else if (i < 900) {
      Tweens::FadeTo(tints[i], &Tinted::GetColor, &Tinted::SetColor, 0.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    } else {
      Sequence s = Tweens::NewSequence();
      s.Append(Tweens::LocalMove(t, {0, 0.2f, 0}, 1.5f).SetEase(Ease::Linear))
          .Append(Tweens::LocalMove(t, {0, 0, 0}, 1.5f).SetEase(Ease::Linear))
          .SetLoops(-1);
    }
  }
  world.TimeData().deltaTime = 1.0f / 60.0f;
  world.TimeData().unscaledDeltaTime = 1.0f / 60.0f;
  runner.Step();
  if (runner.ActiveCount() != 1000) state.SkipWithError("expected 1000 running tweens");
  for (auto _ : state) {
    runner.Step();
  }
  state.counters["tweens"] = runner.ActiveCount();
}
BENCHMARK(BM_TweenPhase1000)->Unit(benchmark::kMicrosecond);

}  // namespace
