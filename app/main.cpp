// puzzle: the game's entry point. Reads the options (engine/host/host_command_line.hpp), makes the
// world, loads the project settings, and runs it in a window where there is a display, headless
// otherwise. Until the game's own scenes exist it runs an empty scene with a camera.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/host/host_command_line.hpp"
#include "engine/host/host_environment.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sorting_layers.hpp"
#ifdef PUZZLE_HAS_SDL2
#include "engine/host/window/window_host.hpp"
#endif

namespace {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "puzzle";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "puzzle";
  return std::filesystem::current_path() / "puzzle-data";
}

void BuildEmptyScene(engine::Scene& scene) {
  auto* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = engine::HostCommandLine::Parse(argc, argv, &error);
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "puzzle";
  if (!options) {
    std::cerr << program << ": " << error << "\n" << engine::HostCommandLine::Usage(program);
    return 2;
  }
  if (options->help) {
    std::cout << engine::HostCommandLine::Usage(program);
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
  worldOptions.firstScene = "Empty";
  engine::World world(worldOptions);

  std::filesystem::path content = options->contentDir.empty() ? std::filesystem::path(PUZZLE_CONTENT_DIR)
                                                               : std::filesystem::path(options->contentDir);
  engine::SortingLayers::Of(world).LoadFile(content / "settings" / "sorting_layers.json");
  engine::RegisterRenderTypes();

  if (!options->scene.empty()) {
    // Scene files are read by the engine's asset layer, which registers itself as a scene source.
    std::cerr << program << ": --scene needs the scene-file loader, which this build does not have yet\n";
    return 2;
  }
  world.Scenes().Register("Empty", BuildEmptyScene);

  std::shared_ptr<engine::InputScript> script;
  if (!options->inputScript.empty()) {
    auto loaded = engine::InputScript::LoadFile(options->inputScript, &error);
    if (!loaded) {
      std::cerr << program << ": " << error << "\n";
      return 2;
    }
    script = std::make_shared<engine::InputScript>(std::move(*loaded));
  }

  world.Boot();

  if (!options->headless && engine::HostEnvironment::HasDisplay()) {
#ifdef PUZZLE_HAS_SDL2
    engine::WindowHostOptions windowOptions;
    windowOptions.frames = options->frames;
    windowOptions.input = script;
    windowOptions.finalScreenshot = options->screenshot;
    engine::WindowHost window(windowOptions);
    if (window.Open()) return window.Run(world);
    engine::Log::Warning("No window could be opened; running headless");
#else
    engine::Log::Warning("This build has no window host (SDL2 was missing); running headless");
#endif
  }
  engine::HeadlessHostOptions headlessOptions;
  headlessOptions.frames = options->frames;
  headlessOptions.input = script;
  headlessOptions.finalScreenshot = options->screenshot;
  return engine::HeadlessHost(headlessOptions).Run(world);
}
