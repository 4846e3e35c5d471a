// A UI ray cast among 200 graphics: a screen-wide canvas with 10 row panels of 19 buttons each (a
// graphic and a Button apiece), half the rows under a canvas group, the point on a button in the
// middle row, and a second canvas above it that the point misses. Goal: under 20 microseconds per
// cast through the event system (every canvas, topmost first).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectables/button.hpp"

using namespace engine;

namespace {

RectTransform* Place(GameObject* go, float x, float y, float w, float h) {
  auto* rect = go->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({w, h});
  return rect;
}

GameObject* MakeCanvas(World& world, int order) {
  GameObject* go = world.CreateGameObject("canvas");
  auto* rect = go->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  go->AddComponent<Canvas>()->SetSortingOrder(order);
  go->AddComponent<GraphicRaycaster>();
  return go;
}

struct Screen200 {
  World world;  // 540 x 960
  Screen200() {
    GameObject* canvas = MakeCanvas(world, 0);
    for (int row = 0; row < 10; ++row) {
      GameObject* panel = GameObject::Create("row", canvas->GetTransform());
      Place(panel, 0, 60.0f + row * 80.0f, 540, 70);
      panel->AddComponent<Graphic>();
      if (row % 2) panel->AddComponent<CanvasGroup>();
      for (int i = 0; i < 19; ++i) {
        GameObject* cell = GameObject::Create("button", panel->GetTransform());
        Place(cell, 4.0f + i * 28.0f, 5, 24, 60);
        cell->AddComponent<Graphic>();
        cell->AddComponent<Button>();
      }
    }
    GameObject* popup = MakeCanvas(world, 5);
    GameObject* box = GameObject::Create("popup", popup->GetTransform());
    Place(box, 0, 0, 100, 40);
    box->AddComponent<Graphic>();
    world.Step(1.0f / 60.0f);
  }
};

void BM_UiRaycast200Graphics(benchmark::State& state) {
  Screen200 screen;
  EventSystem& events = EventSystem::Of(screen.world);
  std::vector<RaycastResult> hits;
  const Vector2 point{4.0f + 9 * 28.0f + 12.0f, 60.0f + 5 * 80.0f + 30.0f};  // the middle button
  for (auto _ : state) {
    events.RaycastAll(point, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  if (hits.size() != 2) state.SkipWithError("the point should hit a button and its row");
}
BENCHMARK(BM_UiRaycast200Graphics)->Unit(benchmark::kMicrosecond);

}  // namespace
