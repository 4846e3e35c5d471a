// A frame of the in-level screen "MenuSliced" (shown through the game's panel manager, with its
// level label, buttons, stage widgets and hands) over a picture of 40 parts built in code (each part a
// 1 x 0.8 sprite with one follower), composited every frame on a 1080 x 1920 screen; and the same
// picture without the screen, for the ratio. Goal: under 8 ms a frame.
//   cmake --preset release && cmake --build --preset release -j6 --target game_bench &&
//   build/release/bench/game_bench --benchmark_filter=InLevelScreen

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "kit/kit_statics.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/preloader.hpp"
#include "shell/screen/game_ui_manager.hpp"
#include "shell/screen/menu_sliced_panel.hpp"
#include "shell/shell_types.hpp"

namespace {

using namespace GameModes::Sliced::Core;

// Builds a sliced picture in code, optionally shows the game's screen over it, and times one world
// step with compositing at 1080 x 1920. The scene is made and settled in the constructor, before
// the benchmark loop, so loading and start-up stay out of the figures. Both benchmarks go through
// the same path and differ in one flag, which makes their difference the cost of the screen. The
// interface manager is shared between the scene and a global slot, and the scene empties that slot
// when it ends.
engine::WorldOptions PhoneScreen() {
  engine::WorldOptions options;
  options.screen.width = 1080;
  options.screen.height = 1920;
  options.screen.safeArea = engine::Rect(0, 0, 1080, 1920);
  return options;
}

// The world is declared before the manager, so members are destroyed in the reverse order and this
// reference to the manager goes while the world still exists.
struct ScreenOverPicture {
  engine::World world{PhoneScreen()};
  std::shared_ptr<::GameUIManager> ui;

  explicit ScreenOverPicture(bool withScreen, int parts = 40) {
    engine::Log::SetConsoleOutput(false);
    // Kit statics belong to the process, not to the world, so a scene built after another one in
    // the same run has to start by resetting them.
    YorvoKitInternal::ResetKitStatics();
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    const std::string content = std::string(PUZZLE_SOURCE_DIR) + "/content";
    // Loaded before BuildPicture, whose renderers pick their layer by the name "ZoneCell".
    engine::SortingLayers::Of(world).LoadFile(content + "/settings/sorting_layers.json");
    engine::InstallDataLayer(world, engine::DataLayerSettings{content + "/resources"});
    world.Boot();
    world.CreateGameObject("CallEventMaintenance")->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>()->MainConstruct();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -50});
    cameraObject->AddComponent<engine::Camera>();
    engine::GameObject::Create("Commands")->AddComponent<Core::CommandPattern::CommandManager>();
    BuildPicture(parts);
    if (withScreen) {
      ui = std::make_shared<::GameUIManager>(world);
      // The global slot is filled before the panel is shown, so panel code that looks the manager
      // up there during the call finds this one.
      Preloader::GameUIManager = ui;
      ui->ShowUiPanel("MenuSliced", true);
    }
    // 90 steps of 1/60 s are 1.5 simulated seconds, run outside the timed loop so that start-up
    // work does not count as a frame.
    world.StepFrames(90, 1.0f / 60);
  }
  // The slot is static and would outlive the scene. Emptying it in the destructor body drops that
  // reference before the members, the world among them, are destroyed.
  ~ScreenOverPicture() { Preloader::GameUIManager.reset(); }

  void BuildPicture(int parts) {
    auto body = engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color(0.8f, 0.5f, 0.3f, 1), 100, 80);
    auto spot = engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color(0.3f, 0.6f, 0.9f, 1), 30, 30);
    auto* root = engine::GameObject::Create("Picture");
    // The tree is wired while its root is inactive, and Init is called on it in that state.
    // Nothing here activates it again; the reveal is left to the picture.
    root->SetActive(false);
    auto* gameRoot = engine::GameObject::Create("GameRoot", root->GetTransform());
    auto* animationRoot = engine::GameObject::Create("AnimationRoot", root->GetTransform());
    auto* effectRoot = engine::GameObject::Create("EffectRoot", root->GetTransform());
    auto* roots = root->AddComponent<SlicedObjectRoot>();
    roots->_gameRoot = engine::Handle<engine::Transform>(&gameRoot->GetTransform());
    roots->_animationRoot = engine::Handle<engine::Transform>(&animationRoot->GetTransform());
    roots->_effectRoot = engine::Handle<engine::Transform>(&effectRoot->GetTransform());
    auto* positions = root->AddComponent<SlicedObjectPositions>();
    auto* picture = root->AddComponent<SlicedObject>();
    picture->_slicedObjectPositions = engine::Handle<SlicedObjectPositions>(positions);
    // A fixed seed gives both benchmarks the same layout, so their times compare like with like.
    engine::Random random(11);
    for (int i = 0; i < parts; ++i) {
      auto* part = engine::GameObject::Create("part" + std::to_string(i), gameRoot->GetTransform());
      auto* r = part->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(body);
      r->SetSortingLayerName("ZoneCell");
      // Two orders are reserved for a part: part 3 takes 6 for its body and 7 for its follower,
      // which puts the follower over its own body and under part 4 at 8.
      r->SetSortingOrder(2 * i);
      auto* follower = engine::GameObject::Create("spot", part->GetTransform());
      follower->GetTransform().SetLocalPosition({0.2f, 0.1f, 0});
      auto* f = follower->AddComponent<engine::SpriteRenderer>();
      f->SetSprite(spot);
      f->SetSortingLayerName("ZoneCell");
      f->SetSortingOrder(2 * i + 1);
      auto* view = part->AddComponent<ItemView>();
      view->_spriteRenderer = engine::Handle<engine::SpriteRenderer>(r);
      // The follower is registered with the view as well as parented to the part; parenting alone
      // moves it but does not tell the view about its renderer.
      view->AdditionalRenderers()->emplace_back(f);
      auto data = std::make_shared<SlicedPartData>();
      data->View = engine::Handle<ItemView>(view);
      picture->_parts.push_back(data);
      PartsPositionData entry;
      entry.ItemView = engine::Handle<ItemView>(view);
      // Braced initialisers are evaluated left to right, so the four random draws of a part have a
      // fixed order. Swapping the lines would change the layout.
      entry.CompletePosition = {random.Range(-2.3f, 2.3f), random.Range(0.5f, 4.5f), 0};
      // Depth follows the sorting order: part 0 lies at z 0 and part 39 at -7.8, still well in
      // front of the camera at -50.
      entry.ZonePosition = {random.Range(-2.3f, 2.3f), random.Range(-4.5f, 4.5f), -0.1f * (2 * i)};
      positions->_itemViews.push_back(entry);
    }
    // The returned task is not awaited; the frames stepped by the constructor carry it on.
    picture->Init(nullptr, std::make_shared<SlicedModeData>()).Forget();
  }
};

void Frames(benchmark::State& state, bool withScreen) {
  ScreenOverPicture scene(withScreen);
  // Without this check a panel that failed to appear would be timed as a cheap frame. After
  // SkipWithError the loop below runs no iterations.
  if (withScreen && !scene.world.FindObjectOfType<Game::Ui::MenuSlicedPanel>()) state.SkipWithError("MenuSliced did not show");
  // Switched on after the scene has settled, so that each timed step includes compositing.
  engine::RenderSystem::Of(scene.world).SetRenderEveryFrame(true);
  for (auto _ : state) scene.world.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations());
}
void BM_InLevelScreenFrame40Parts1080x1920(benchmark::State& state) { Frames(state, true); }
void BM_InLevelScreenBaselinePictureOnly40Parts1080x1920(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_InLevelScreenFrame40Parts1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InLevelScreenBaselinePictureOnly40Parts1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace
