// One frame with 30 pooled UI items flying and a 200-particle collect flight in the air, the world
// stepped without compositing (what the flights cost the frame's update). The flights restart when
// they land, so every measured frame has them all in the air.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/effects/collect_effect/collect_controller.hpp"
#include "framework/effects/collect_effect/collect_effect.hpp"
#include "framework/effects/collect_effect/pool_collect_elements.hpp"
#include "framework/framework_types.hpp"

namespace {

using namespace Quelvar::Core::Effects::CollectEffect;
using engine::GameObject;

// Sets up both flights in one world, launches them with the same lambda and times single steps. No
// completion callbacks are passed, so the loop polls both flights to learn when to launch again.
void BM_FrameWith30UiItemsAnd200ParticleFlight(benchmark::State& state) {
  engine::RegisterEngineTypes();
  Quelvar::Core::RegisterFrameworkTypes();
  // The root objects below are created without naming a world, so this one has to exist before
  // them.
  engine::World world;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  GameObject* canvas = GameObject::Create("canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();

  GameObject* proto = GameObject::Create("coin", canvas->GetTransform());
  proto->AddComponent<engine::RectTransform>();
  proto->AddComponent<engine::Image>();
  auto* protoItem = proto->AddComponent<CollectItem>();
  protoItem->m_typeItem = CollectTypeItem::Ui;
  // The prototype is only a template for the pool, so it is switched off and does not count as a
  // 31st item on the canvas.
  proto->SetActive(false);
  auto* pool = GameObject::Create("pool")->AddComponent<PoolCollectElements>();
  pool->m_protoUiInfo.m_protoElement = engine::Handle<CollectItem>(protoItem);
  pool->m_protoUiInfo.m_parent = engine::Handle<engine::Transform>(&canvas->GetTransform());
  // Matches the 30 items each launch asks for, so the pool is filled before timing. The prototype
  // and parent must be set before CreateStartElements uses them.
  pool->m_protoUiInfo.m_startCount = 30;
  pool->CreateStartElements();
  auto* controller = GameObject::Create("controller")->AddComponent<CollectController>();
  controller->SetPool(pool);
  GameObject* from = GameObject::Create("from");
  from->GetTransform().SetPosition({-3, -4, 0});
  GameObject* to = GameObject::Create("to");
  to->GetTransform().SetPosition({3, 6, 0});
  auto config = std::make_shared<CollectConfig>();
  // An empty delay range lets all items take off together instead of trickling in over the
  // measured frames.
  config->m_delayStartTime = {0, 0};
  config->m_needRotate = true;

  GameObject* coins = GameObject::Create("coins");
  auto* system = coins->AddComponent<engine::ParticleSystem>();
  system->main.playOnAwake = false;
  system->main.loop = false;
  // A lifetime of 60 s is 3600 frames at this step, which leaves the end of the flight to the
  // effect and not to particles expiring.
  system->main.startLifetime = engine::ParticleRange(60.0f);
  system->main.startSpeed = engine::ParticleRange(1.0f, 3.0f);
  // With no steady emission and no looping, the single burst at time 0 is the only source, so the
  // count is exactly 200.
  system->emission.rateOverTime = 0.0f;
  system->emission.bursts = {{0.0f, 200}};
  auto* effect = coins->AddComponent<CollectEffect>();
  effect->m_delayFlying = 0.0f;
  effect->m_speedMove = 0.05f;
  effect->m_endSize = 0.1f;

  // Used for the first launch and for every restart, so both begin with the same targets, count
  // and configuration.
  auto start = [&] {
    controller->ResourceFlight(CollectTypeFly::UiToUi, from, to, 30, config, nullptr, nullptr);
    effect->MoveItemLerp(1000, &to->GetTransform(), nullptr, nullptr, nullptr);
  };
  start();
  // Two untimed steps let the launch work finish before measuring; the restart below repeats them
  // for the same reason.
  world.StepFrames(2, 1.0f / 60.0f);
  for (auto _ : state) {
    // One flight ending is enough to restart both, or later frames would be measured with only
    // half the load. The effect may still be running at that point, so it is stopped before
    // start() launches it again.
    if (controller->AnimCount() == 0 || !effect->IsPlaying()) {
      state.PauseTiming();
      effect->StopEffects();
      start();
      world.StepFrames(2, 1.0f / 60.0f);
      state.ResumeTiming();
    }
    world.StepFrames(1, 1.0f / 60.0f);
  }
}
BENCHMARK(BM_FrameWith30UiItemsAnd200ParticleFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
