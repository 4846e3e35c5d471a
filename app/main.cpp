// puzzle: the game's entry point. Reads the options (engine/host/host_command_line.hpp), makes the
// world, registers the engine's types, installs the data layer, loads the project settings, hangs
// the game's start-up hooks, and runs it in a window where there is a display, headless otherwise,
// with the simulated publisher library in place of the phone's. The game starts from its first
// scene "PreLoader"; --scene runs a scene file (a fixture) instead.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "engine/assets/data_layer.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/host/host_command_line.hpp"
#include "engine/host/host_environment.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/storage/files.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "kit/kit_types.hpp"
#include "native/publisher_library.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/dialogs/privacy_policy.hpp"
#include "shell/preloader.hpp"
#include "shell/shell_types.hpp"
#include "shell/startup/game_startup.hpp"
#include "shell/startup/playable_watch.hpp"
#ifdef PUZZLE_HAS_SDL2
#include "engine/host/window/window_host.hpp"
#endif
#ifdef PUZZLE_DEVELOPMENT
#include "devtools/development_tools.hpp"
#include "devtools/devtools_types.hpp"
#endif

namespace {

#ifdef PUZZLE_DEVELOPMENT
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "puzzle";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "puzzle";
  return std::filesystem::current_path() / "puzzle-data";
}

// The root objects of a scene file given by path (checked whole before anything runs); empty with the
// problems in `error`.
std::vector<std::unique_ptr<engine::GameObject>> ReadSceneFile(engine::World& world, const std::string& path,
                                                               std::string& error) {
  std::string why;
  std::optional<std::string> text = engine::Files::ReadAllText(path, &why);
  if (!text) {
    error = path + ": the file cannot be read (" + why + ")";
    return {};
  }
  std::optional<engine::JsonValue> json = engine::Json::Parse(*text, &why);
  if (!json) {
    error = path + ": not valid JSON: " + why;
    return {};
  }
  std::vector<std::string> errors;
  auto roots = engine::ObjectFile::ReadScene(world, *json, path, errors);
  for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
  return roots;
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  std::string error;
  auto options = engine::HostCommandLine::Parse(argc, argv, &error, kDevelopmentBuild);
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "puzzle";
  if (!options) {
    std::cerr << program << ": " << error << "\n" << engine::HostCommandLine::Usage(program, kDevelopmentBuild);
    return 2;
  }
  if (options->help) {
    std::cout << engine::HostCommandLine::Usage(program, kDevelopmentBuild);
    return 0;
  }

  std::filesystem::path dataDir = options->dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options->dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  engine::WorldOptions worldOptions;
  if (ec) {
    engine::Log::Error("Cannot create the data folder " + dataDir.string() + ": " + ec.message() +
                       "; running without storage");
  } else {
    worldOptions.app.persistentDataPath = dataDir.string();
  }
  worldOptions.firstScene = options->scene.empty() ? Preloader::kFirstScene : "Start";
  worldOptions.app.developmentBuild = kDevelopmentBuild;
  std::filesystem::path content = options->contentDir.empty() ? std::filesystem::path(PUZZLE_CONTENT_DIR)
                                                               : std::filesystem::path(options->contentDir);
  // The simulated device screen: the settings file, then the command line over it.
  const engine::ScreenSettings screen =
      options->ApplyScreen(engine::ScreenSettings::LoadFile(content / "settings" / "screen.json"));
  screen.ApplyTo(worldOptions.screen);
  engine::World world(worldOptions);
  if (options->offline) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);

  // The simulated publisher library stands where the phone's would: it registers its bridge class
  // before anything runs, answers the kit from its own thread, and keeps analytics.jsonl and its
  // state in the data folder. A configuration named on the command line must be readable; the
  // shipped one falls back to the library's defaults with an error when it is missing.
  std::string publisherPath = (content / "native" / "publisher.json").string();
  if (!options->publisherConfig.empty()) {
    std::string why;
    if (!engine::Files::ReadAllText(options->publisherConfig, &why)) {
      std::cerr << program << ": " << options->publisherConfig << ": the file cannot be read (" << why << ")\n";
      return 2;
    }
    publisherPath = options->publisherConfig;
  }
  native::PublisherLibrary publisher(world, native::PublisherConfig::Load(publisherPath));
  // The desktop build shows the support page's request and answer on the console.
  publisher.SetPrintToConsole(true);

  engine::RegisterEngineTypes();
  RegisterPuzzleTypes();
  RegisterShellTypes();
  YorvoKitInternal::RegisterKitTypes();
#ifdef PUZZLE_DEVELOPMENT
  Quelvar::Core::GameDebug::RegisterDevtoolsTypes();
  // A screen holding the debug handles (the settings fold-out) gets the debug panel when it asks.
  devtools::DevelopmentTools::OfferDebugPanel();
#endif
  engine::SortingLayers::Of(world).LoadFile(content / "settings" / "sorting_layers.json");
  engine::TextEngine::Of(world).SetSettings(engine::FontSettings::LoadFile(content / "settings" / "fonts.json"));
  engine::DataLayerSettings data;
  data.contentRoot = (content / "resources").string();
  engine::InstallDataLayer(world, data);
  PrivacyPolicy::LoadFile(content / "settings" / "privacy.json");
  GameStartup::RegisterHooks(world);

  if (!options->scene.empty()) {
    auto roots = std::make_shared<std::vector<std::unique_ptr<engine::GameObject>>>(
        ReadSceneFile(world, options->scene, error));
    if (!error.empty()) {
      std::cerr << program << ": " << error << "\n";
      return 2;
    }
    world.Scenes().Register("Start", [&world, roots](engine::Scene& scene) {
      for (auto& root : *roots) world.Adopt(std::move(root), scene);
      roots->clear();
    });
  }

  std::shared_ptr<engine::InputScript> script;
  if (!options->inputScript.empty()) {
    auto loaded = engine::InputScript::LoadFile(options->inputScript, &error);
    if (!loaded) {
      std::cerr << program << ": " << error << "\n";
      return 2;
    }
    script = std::make_shared<engine::InputScript>(std::move(*loaded));
  }

  // Reports each start-up stage and stops at (or some seconds past) the first playable frame.
  std::unique_ptr<PlayableWatch> watch;
  if (options->exitWhenPlayable) watch = std::make_unique<PlayableWatch>(world, processStart, options->afterPlayableSeconds);
  // With --exit-when-playable a run that ends before a level became playable is a failure, named.
  auto finish = [&](int code) {
    if (!watch || watch->Playable()) return code;
    std::cout << "No level became playable; the last stage reached: " << watch->LastStage() << std::endl;
    return code == 0 ? 3 : code;
  };

  world.Boot();
#ifdef PUZZLE_DEVELOPMENT
  // Asked for on the command line only; a maker that cannot be made is logged and the game runs on.
  if (!options->storeScreenshots.empty()) devtools::DevelopmentTools::InstallScreenShotMaker(world, options->storeScreenshots);
#endif

  if (!options->headless && engine::HostEnvironment::HasDisplay()) {
#ifdef PUZZLE_HAS_SDL2
    engine::WindowHostOptions windowOptions;
    windowOptions.frames = options->frames;
    windowOptions.width = screen.width;
    windowOptions.height = screen.height;
    windowOptions.safeInsets = screen.insets;
    windowOptions.input = script;
    windowOptions.finalScreenshot = options->screenshot;
    engine::WindowHost window(windowOptions);
    if (window.Open()) return finish(window.Run(world));
    engine::Log::Warning("No window could be opened; running headless");
#else
    engine::Log::Warning("This build has no window host (SDL2 was missing); running headless");
#endif
  }
  engine::HeadlessHostOptions headlessOptions;
  headlessOptions.frames = options->frames;
  headlessOptions.input = script;
  headlessOptions.finalScreenshot = options->screenshot;
  headlessOptions.frameTimes = options->frameTimes;
  return finish(engine::HeadlessHost(headlessOptions).Run(world));
}
