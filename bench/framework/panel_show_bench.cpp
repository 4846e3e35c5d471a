// Showing a panel: from ShowUiPanel to the first frame drawn with the panel on the screen (its scene
// loaded additively, initialised, its show tween started), headless at 1080x1920 on a frame clock
// of 1/60 s. Reported: the wall time of those frames and how many frames it takes ("frames").

#include <benchmark/benchmark.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/ui/ui_manager.hpp"
#include "framework/ui/ui_panel_base.hpp"
#include "framework/ui/ui_tweener.hpp"
#include "framework/ui/ui_tweener_component.hpp"

namespace {

using namespace Quelvar::Core::Ui;

engine::WorldOptions Portrait() {
  engine::WorldOptions o;
  o.screen.width = 1080;
  o.screen.height = 1920;
  o.screen.safeArea = engine::Rect(0, 0, 1080, 1920);
  return o;
}

engine::RectTransform* Rect(engine::Transform& parent, float x, float y, float w, float h) {
  auto* rect = engine::GameObject::Create("element", parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({w, h});
  return rect;
}

// A panel of 24 images under a dummy whose canvas group fades in over 0.3 s when it shows.
void BuildPanel(engine::Scene& scene) {
  engine::GameObject* root = scene.CreateGameObject("panel");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  engine::RectTransform* dummy = Rect(root->GetTransform(), 0, 0, 1080, 1920);
  dummy->GetGameObject().AddComponent<engine::CanvasGroup>();
  dummy->GetGameObject().SetActive(false);
  for (int i = 0; i < 24; ++i) {
    auto* image = Rect(dummy->GetTransform(), 40.0f + (i % 4) * 250, 200.0f + (i / 4) * 260, 220, 220)
                      ->GetGameObject()
                      .AddComponent<engine::Image>();
    image->SetColor(engine::Color(0.9f, 0.6f, 0.3f, 1));
  }
  auto* tweener = root->AddComponent<UiTweener>();
  tweener->m_animType = AnimType::Show;
  UiAnimTweenObj fade;
  fade.m_tweenAnimType = TweenAnimType::CanvasGroup;
  fade.m_rect = dummy;
  fade.m_time = 0.3f;
  tweener->m_animTweenObjs.push_back(fade);
  auto* player = root->AddComponent<UiTweenerComponent>();
  player->m_tweeners.push_back(tweener);
  auto* panel = root->AddComponent<UiPanelBase>();
  panel->m_dummy = &dummy->GetGameObject();
  panel->m_showHide.AddListener(TarnellEventAnimType::Handler::Bind(
      player, static_cast<void (UiTweenerComponent::*)(AnimType, PlayStateReporter)>(&UiTweenerComponent::PlayByType)));
}

void BM_PanelShowToFirstDrawnFrame(benchmark::State& state) {
  engine::World world(Portrait());
  world.CreateGameObject("camera")->AddComponent<engine::Camera>();
  world.Scenes().Register("Panel", BuildPanel);
  auto& render = engine::RenderSystem::Of(world);
  UiManager manager(world);
  auto frame = [&] {
    world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(render.RenderScreen().Pixels().data());
  };
  long frames = 0;
  for (auto _ : state) {
    manager.ShowUiPanel("Panel", true);
    do {
      frame();
      ++frames;
    } while (!manager.IsShowed("Panel"));
    state.PauseTiming();
    manager.HidePanel("Panel");
    while (manager.IsInitialised("Panel")) frame();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PanelShowToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// The same panel shown again while it stays loaded: no load, the show starts within the call.
void BM_PanelShowStayLoaded(benchmark::State& state) {
  engine::World world(Portrait());
  world.CreateGameObject("camera")->AddComponent<engine::Camera>();
  world.Scenes().Register("Panel", [](engine::Scene& scene) {
    BuildPanel(scene);
    scene.RootObjects().front()->GetComponent<UiPanelBase>()->m_isNotDeInitAsync = true;
  });
  auto& render = engine::RenderSystem::Of(world);
  UiManager manager(world);
  auto frame = [&] {
    world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(render.RenderScreen().Pixels().data());
  };
  manager.ShowUiPanel("Panel", true);
  while (!manager.IsShowed("Panel")) frame();
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    manager.HidePanel("Panel");
    // The hide ends when the group's running show fade has (0.3 s).
    for (int i = 0; i < 30; ++i) frame();
    state.ResumeTiming();
    manager.ShowUiPanel("Panel", true);
    do {
      frame();
      ++frames;
    } while (!manager.IsShowed("Panel"));
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PanelShowStayLoaded)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
