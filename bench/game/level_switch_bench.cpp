// The level cycle over the fixture collection (ThreeParts, Garden, Staged), with the kit on the
// simulated native library and the mode scene "SlicedGame", without compositing:
//   - a switch to the preloaded level: "MoveNextLevel" raised, then frames until the next picture's
//     first active frame (frames and ms), and the longest frame from the raise until the old level
//     was released (the preload of the level after it included);
//   - fifty switches: resident memory after them against level 1's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>

#include "engine/assets/data_layer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/sorting_layers.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/kit_statics.hpp"
#include "kit/yorvo_kit.hpp"
#include "native/publisher_library.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/cycle/game_data_loader_resources.hpp"
#include "shell/screen/game_ui_manager.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/preloader.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "shell/shell_types.hpp"
#include "shell/type_call_event_commands.hpp"
#include "bench/support/thread_seconds.hpp"

namespace {

// Starts the whole game cycle on a simulated library, raises the event for the next level and
// steps the world by hand while measuring what the switch costs. The constructor brings the parts
// up in dependency order and waits, with frame limits, for the kit and the first game mode; Ready
// must be checked before a switch is asked for. A switch ends when the new picture is active and
// the loader has no release or preload left, so the next one starts from a settled state. One
// benchmark reports times and frame counts, the other the growth of resident memory.
constexpr float kDt = 1.0f / 60;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread (the main thread runs every frame), in ms.
double ThreadCpuMs() { return benchsupport::ThreadSeconds() * 1000.0; }

// The second field of statm is the resident size in pages. With 4096-byte pages the factor is 4,
// so 1000 pages give 4000 KB. If the file cannot be read the result is 0.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Owns the world, the library and a scratch folder. The bootstrap and controller pointers are
// borrowed from the world and end with it.
struct Cycle {
  std::filesystem::path folder;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<native::PublisherLibrary> library;
  Game::Bootstrap::GameBootstrap* bootstrap = nullptr;
  GameModes::Sliced::Core::SlicedLevelInitialize* controller = nullptr;

  Cycle() {
    engine::Log::SetConsoleOutput(false);
    // These statics survive a world, so they are cleared before a new one is made; otherwise a
    // second cycle in the process would begin with the first one's records and event state.
    YorvoKitInternal::ResetKitStatics();
    Game::Data::Player::Reset();
    Game::Data::Settings::Reset();
    Quelvar::Core::CallEvent::CallEvent::ResetStatics();
    Game::Bootstrap::GameBootstrap::ResetStatics();
    // The process id keeps two runs at the same time out of each other's saved data, and the
    // folder is emptied first in case an earlier process left one under that id.
    folder = std::filesystem::temp_directory_path() / ("level-switch-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::WorldOptions options;
    options.app.persistentDataPath = folder.string();
    world = std::make_unique<engine::World>(options);
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    const std::string content = std::string(PUZZLE_SOURCE_DIR) + "/content";
    engine::SortingLayers::Of(*world).LoadFile(content + "/settings/sorting_layers.json");
    engine::InstallDataLayer(*world, engine::DataLayerSettings{content + "/resources", "Scenes", ""});
    engine::AudioSystem::Of(*world).SetBackend(std::make_unique<engine::RecordingAudioBackend>());
    world->Boot();
    native::PublisherConfig config = native::PublisherConfig::Load(content + "/native/publisher.json");
    // Overrides the loaded value before the library receives the configuration.
    config.initStepFrames = 1;
    library = std::make_unique<native::PublisherLibrary>(*world, config, folder.string());
    auto kitConfig = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
    kitConfig->appKey = "wobtrek";
    YorvoKit::init(kitConfig);
    // Waits at most 240 frames, 4 simulated seconds. Running out of frames raises no error here;
    // set-up continues and Ready decides whether the cycle is usable.
    for (int i = 0; i < 240 && !YorvoKit::isInitialized(); ++i) world->Step(kDt);
    world->CreateGameObject("CallEventMaintenance")->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>()->MainConstruct();
    Game::Data::Player::Init();
    Game::Data::Settings::Init();
    Preloader::GameUIManager = std::make_shared<::GameUIManager>();
    auto collection = std::make_shared<Data::Collection::LevelsCollection>();
    for (const char* level : {"Levels/Sliced/ThreeParts", "Levels/Sliced/Garden", "Levels/Sliced/Staged"}) collection->_levels.emplace_back(level);
    bootstrap = world->CreateGameObject("GameBootstrap")->AddComponent<Game::Bootstrap::GameBootstrap>();
    // Published before Init, so code reached from Init can already find the bootstrap through the
    // global slot.
    Preloader::GameBootstrap = bootstrap;
    bootstrap->Init(collection);
    // The mode appears some frames after Init, so the controller can be looked up only after this
    // wait of at most 2 simulated seconds. If it is not there, the pointer stays null and Ready
    // returns false.
    for (int i = 0; i < 120 && !bootstrap->CurrentGameMode(); ++i) world->Step(kDt);
    controller = world->FindObjectOfType<GameModes::Sliced::Core::SlicedLevelInitialize>();
    world->StepFrames(60, kDt);
  }
  ~Cycle() {
    // The library was built on a reference to the world, so it goes first. Both are gone before
    // the statics are reset and the folder is deleted.
    library.reset();
    world.reset();
    Preloader::GameUIManager.reset();
    YorvoKitInternal::ResetKitStatics();
    std::error_code ec;
    // The overload with an error code is used because a failed removal must not throw out of a
    // destructor.
    std::filesystem::remove_all(folder, ec);
  }
  // The order matters: the controller is asked for its picture after both pointers are known to be
  // set.
  bool Ready() const { return bootstrap && controller && controller->CurrentSlicedObject(); }

  // Zero in framesToActive means the picture has not become active. Wall time and thread CPU time
  // are kept side by side, since waiting shows in the first and not in the second.
  struct Switch {
    int framesToActive = 0;
    double msToActive = 0;
    double cpuMsToActive = 0;
    double longestFrameMs = 0;
    double longestFrameCpuMs = 0;
  };
  // The mean CPU time of a frame of play without a switch.
  double SteadyFrameCpuMs(int frames = 60) {
    // CPU time is read once around the whole batch and divided, which spreads the cost and
    // granularity of the clock over all the frames.
    const double start = ThreadCpuMs();
    world->StepFrames(frames, kDt);
    return (ThreadCpuMs() - start) / frames;
  }
  // One switch: Next, frames until the new picture is active, then until the old level is released.
  Switch Next() {
    Switch s;
    // Kept for comparison of addresses and never dereferenced, as the old picture is released
    // during the loop.
    const auto* before = controller->CurrentSlicedObject();
    const Clock::time_point raised = Clock::now();
    const double raisedCpu = ThreadCpuMs();
    double frameStartCpu = raisedCpu;
    // Raised after the clocks are read, so work done inside the call counts towards both the
    // switch and its first frame.
    Quelvar::Core::CallEvent::CallEvent::Execute(TypeCallEventCommands::MoveNextLevel, "");
    Clock::time_point frameStart = raised;
    auto active = [&] {
      const auto* now = controller->CurrentSlicedObject();
      return now && now != before && now->GetGameObject().ActiveInHierarchy();
    };
    // The limit is 600 frames, 10 simulated seconds. If the picture never becomes active, the
    // result keeps 0 for the frames and times to active.
    for (int frame = 0; frame < 600; ++frame) {
      world->Step(kDt);
      const Clock::time_point end = Clock::now();
      const double endCpu = ThreadCpuMs();
      s.longestFrameMs = std::max(s.longestFrameMs, Ms(end - frameStart));
      s.longestFrameCpuMs = std::max(s.longestFrameCpuMs, endCpu - frameStartCpu);
      // The end of one frame is the start of the next, so no time between two steps is lost.
      frameStart = end;
      frameStartCpu = endCpu;
      // Taken once, at the first active frame. The index starts at 0, so a picture active after
      // the first step gives 1.
      if (s.framesToActive == 0 && active()) {
        s.framesToActive = frame + 1;
        s.msToActive = Ms(end - raised);
        s.cpuMsToActive = endCpu - raisedCpu;
      }
      // Frames after activation still count towards the longest frame, which is how the release of
      // the old level and the following preload get into it.
      if (s.framesToActive > 0 && bootstrap->DataLoader().PendingReleases() == 0 && !bootstrap->DataLoader().PreloadPending()) break;
    }
    return s;
  }
};

void BM_LevelSwitchPreloaded(benchmark::State& state) {
  Cycle cycle;
  if (!cycle.Ready()) {
    state.SkipWithError("the cycle did not start");
    return;
  }
  double frames = 0, longest = 0, longestCpu = 0, worstFrames = 0, cpuToActive = 0, worstCpuToActive = 0;
  int switches = 0;
  // Measured before the first switch, as the baseline for the CPU figures of the switches.
  const double steady = cycle.SteadyFrameCpuMs();
  for (auto _ : state) {
    Cycle::Switch s = cycle.Next();
    // The benchmark takes seconds: 50 ms is passed as 0.05. The frames spent on release and
    // preload afterwards are not part of this time.
    state.SetIterationTime(s.msToActive / 1000.0);
    frames += s.framesToActive;
    worstFrames = std::max(worstFrames, static_cast<double>(s.framesToActive));
    longest = std::max(longest, s.longestFrameMs);
    longestCpu = std::max(longestCpu, s.longestFrameCpuMs);
    cpuToActive += s.cpuMsToActive;
    worstCpuToActive = std::max(worstCpuToActive, s.cpuMsToActive);
    ++switches;
  }
  // At least 1, so the means do not divide by zero when no switch was made.
  const double n = std::max(switches, 1);
  state.counters["frames_to_active"] = frames / n;
  state.counters["worst_frames_to_active"] = worstFrames;
  state.counters["cpu_ms_to_active"] = cpuToActive / n;
  state.counters["worst_cpu_ms_to_active"] = worstCpuToActive;
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_frame_cpu_ms"] = longestCpu;
  state.counters["steady_frame_cpu_ms"] = steady;
}
// Manual time makes the reported figure the one set in the loop instead of the duration of the
// whole Next call.
BENCHMARK(BM_LevelSwitchPreloaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FiftySwitchesResidentMemory(benchmark::State& state) {
  for (auto _ : state) {
    Cycle cycle;
    if (!cycle.Ready()) {
      state.SkipWithError("the cycle did not start");
      return;
    }
    // Read after the constructor's settling frames, so start-up memory belongs to the baseline and
    // not to the growth.
    const long level1 = ResidentKb();
    // Next waits for pending releases up to its frame limit, so old levels are normally gone
    // before the second reading.
    for (int i = 0; i < 50; ++i) cycle.Next();
    const long after = ResidentKb();
    state.counters["level1_rss_kb"] = static_cast<double>(level1);
    state.counters["after_50_rss_kb"] = static_cast<double>(after);
    // The difference is signed: a negative value means that the process shrank.
    state.counters["growth_kb"] = static_cast<double>(after - level1);
  }
}
BENCHMARK(BM_FiftySwitchesResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
