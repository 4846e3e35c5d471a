// A pick ray against 500 box colliders laid out like the parts of a large picture (a 25 x 20 grid,
// each turned a little and at its own depth). Goal: under 20 microseconds per cast.

#include <benchmark/benchmark.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"

using namespace engine;

namespace {

struct Field {
  World world;
  Field() {
    for (int i = 0; i < 500; ++i) {
      auto* go = GameObject::Create("part");
      Transform& t = go->GetTransform();
      t.SetPosition({static_cast<float>(i % 25) * 0.5f, static_cast<float>(i / 25) * 0.5f, -0.1f * (i % 7)});
      t.SetEulerAngles({0, 0, static_cast<float>((i * 37) % 360)});
      t.SetLocalScale({0.9f, 0.9f, 1});
      go->AddComponent<BoxCollider>()->SetSize({0.45f, 0.3f, 0.2f});
    }
  }
};

void BM_RaycastHit500(benchmark::State& state) {
  Field field;
  PhysicsWorld& physics = PhysicsWorld::Of(field.world);
  Ray ray({6.0f, 5.0f, -10.0f}, {0, 0, 1});
  RaycastHit hit;
  for (auto _ : state) {
    bool found = physics.Raycast(ray, hit);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RaycastHit500);

void BM_RaycastMiss500(benchmark::State& state) {
  Field field;
  PhysicsWorld& physics = PhysicsWorld::Of(field.world);
  Ray ray({-5.0f, -5.0f, -10.0f}, {0, 0, 1});
  RaycastHit hit;
  for (auto _ : state) {
    bool found = physics.Raycast(ray, hit);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_RaycastMiss500);

// The same cast while every part moves each frame, so each collider refreshes its cached frame.
void BM_RaycastHit500AllMoving(benchmark::State& state) {
  Field field;
  PhysicsWorld& physics = PhysicsWorld::Of(field.world);
  std::vector<Transform*> transforms;
  for (auto* go : field.world.FindObjectsOfType<BoxCollider>()) transforms.push_back(&go->GetTransform());
  Ray ray({6.0f, 5.0f, -10.0f}, {0, 0, 1});
  RaycastHit hit;
  float dz = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    dz = dz == 0.0f ? 0.001f : 0.0f;
    for (Transform* t : transforms) t->SetLocalPosition(t->LocalPosition() + Vector3(0, 0, dz));
    state.ResumeTiming();
    bool found = physics.Raycast(ray, hit);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_RaycastHit500AllMoving);

}  // namespace
