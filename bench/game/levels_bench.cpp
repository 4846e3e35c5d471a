// The shipped levels and the 200-part stress picture (Levels/Pictures/Stress, made by the level tool
// from content/levels-src/stress200.svg: 200 tiles, each with an outline follower):
//   - the stress picture from its file (read, parsed, checked, its 400 sprites and their PNGs
//     loaded, copied, built) to its first shown frame, composited at 1080 x 1920;
//     the same from the resource store's cached template (a restart);
//   - a frame with one of its parts dragged, composited at 1080 x 1920;
//   - the autoplay of every level of the collection, headless, each frame composited at the game's
//     540 x 960: the scripted player drags every part home; the worst frame, a histogram of the frame
//     times (printed) and the run's peak memory (counter "peak_rss_MB").

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"
#include "kit/kit_statics.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/part/base_mode_item_controller.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"
#include "puzzle/puzzle_types.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "tests/levels/support/frame_clock.hpp"
#include "tests/levels/support/scripted_player.hpp"

namespace {

using namespace GameModes::Sliced::Core;
constexpr float kDt = 1.0f / 60;
const std::string kContent = std::string(PUZZLE_SOURCE_DIR) + "/content";

engine::WorldOptions Screen(int width, int height) {
  engine::WorldOptions options;
  options.screen.width = width;
  options.screen.height = height;
  options.screen.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  return options;
}

// A world as the mode scene sets it up for a picture: the camera, the command queue, the touch
// controller; the game's content and sorting layers.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;
  std::shared_ptr<SlicedModeData> mode = std::make_shared<SlicedModeData>();

  Table(int width, int height) : world(Screen(width, height)) {
    engine::Log::SetConsoleOutput(false);
    YorvoKitInternal::ResetKitStatics();
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    engine::SortingLayers::Of(world).LoadFile(kContent + "/settings/sorting_layers.json");
    engine::ResourceStore::Current().SetContentRoot(kContent + "/resources");
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -33000});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    camera->SetFarClipPlane(70000);
    engine::GameObject::Create("Commands")->AddComponent<Core::CommandPattern::CommandManager>();
    engine::GameObject::Create("Touch")->AddComponent<GameModes::Touch::TouchController>();
  }

  // The picture built as a level start builds it (hidden, shown a frame later); nullptr when refused.
  SlicedObject* Build(const std::string& path) {
    auto prefab = SlicedObjectLoader::Load(path);
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab);
    copy->SetActive(false);
    auto* picture = copy->GetComponent<SlicedObject>();
    picture->Init(nullptr, mode).Forget();
    world.Step(kDt);
    return picture;
  }
  engine::Vector2 ScreenOf(engine::Vector3 p) const {
    engine::Vector3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
};

void BM_StressFileToFirstShownFrame1080(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<Table>(1080, 1920);  // a fresh resource store: nothing cached
    engine::RenderSystem::Of(table->world).SetRenderEveryFrame(true);
    state.ResumeTiming();
    SlicedObject* picture = table->Build("Levels/Pictures/Stress");
    state.PauseTiming();
    if (!picture || picture->ItemControllers()->size() != 200) state.SkipWithError("the stress picture was refused");
    table.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StressFileToFirstShownFrame1080)->Unit(benchmark::kMillisecond);

// The same with the template and its sprites already in the resource store (a restart of the
// level): the copy, the build and the first composited frame, without reading files.
void BM_StressCachedTemplateToFirstShownFrame1080(benchmark::State& state) {
  Table table(1080, 1920);
  engine::RenderSystem::Of(table.world).SetRenderEveryFrame(true);
  auto keep = SlicedObjectLoader::Load("Levels/Pictures/Stress");
  for (auto _ : state) {
    SlicedObject* picture = table.Build("Levels/Pictures/Stress");
    state.PauseTiming();
    if (!picture) {
      state.SkipWithError("the stress picture was refused");
      break;
    }
    table.world.Destroy(&picture->GetGameObject());
    if (auto* commands = Core::CommandPattern::CommandManager::Instance()) commands->Clear();
    table.world.Step(kDt);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StressCachedTemplateToFirstShownFrame1080)->Unit(benchmark::kMillisecond);

void BM_StressDragFrameComposited1080(benchmark::State& state) {
  Table table(1080, 1920);
  SlicedObject* picture = table.Build("Levels/Pictures/Stress");
  if (!picture) {
    state.SkipWithError("the stress picture was refused");
    return;
  }
  table.world.StepFrames(60, kDt);  // the parts have bounced into the tray
  const auto& held = picture->ItemControllers()->back();
  const engine::Vector3 at = held.View->GetTransform().Position();
  auto& input = engine::InputSystem::Of(table.world);
  input.PointerDown(0, table.ScreenOf(at));
  table.world.Step(kDt);
  if (!static_cast<GameModes::BaseMode::BaseModeItemController&>(*held.Controller).IsHeld()) {
    state.SkipWithError("the part under the finger was not picked");
    return;
  }
  engine::RenderSystem::Of(table.world).SetRenderEveryFrame(true);
  int frame = 0;
  for (auto _ : state) {
    const float dx = (frame++ % 2) ? 0.5f : -0.5f;
    input.PointerMove(0, table.ScreenOf({at.x + dx, at.y + 2.0f, 0}));
    table.world.Step(kDt);
  }
}
BENCHMARK(BM_StressDragFrameComposited1080)->Unit(benchmark::kMillisecond);

std::vector<std::string> CollectionPictures() {
  std::ifstream in(kContent + "/resources/Levels/Collections/Main.asset");
  const auto asset = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> paths;
  if (asset.is_discarded()) return paths;
  for (const auto& level : asset["fields"]["_levels"]) {
    const std::string address = level.value("address", "");
    paths.push_back("Levels/Pictures/" + address.substr(address.rfind('/') + 1));
  }
  return paths;
}

// One iteration plays every level; the frame times are those of the last iteration.
void BM_AutoplayAllLevels540(benchmark::State& state) {
  std::vector<double> times;
  int frames = 0;
  for (auto _ : state) {
    times.clear();
    frames = 0;
    for (const std::string& path : CollectionPictures()) {
      Table table(540, 960);
      engine::RenderSystem::Of(table.world).SetRenderEveryFrame(true);
      levelplay::FrameClock clock(table.world);
      SlicedObject* picture = table.Build(path);
      if (!picture) {
        state.SkipWithError(("refused: " + path).c_str());
        return;
      }
      levelplay::ScriptedPlayer player(table.world, path);
      auto outcome = player.Play([picture] { return picture; }, [picture] { return picture->IsWon(); });
      if (!outcome.Ok()) {
        state.SkipWithError(outcome.failure.c_str());
        return;
      }
      table.world.StepFrames(60, kDt);  // the end pulse and the first of the idle animation
      times.insert(times.end(), clock.Times().begin(), clock.Times().end());
      frames += static_cast<int>(clock.Times().size());
    }
  }
  double worst = 0;
  for (double t : times) worst = std::max(worst, t);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["frames"] = frames;
  state.counters["worst_frame_ms"] = worst;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::cout << "Autoplay frame times over " << frames << " frames (worst " << worst << " ms):\n" << levelplay::FrameClock::Histogram(times);
}
BENCHMARK(BM_AutoplayAllLevels540)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
