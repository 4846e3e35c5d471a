/*
 * Swaps one additively loaded scene for another by name. LoadScene compares the requested name
 * with the last one, raises OnResetScene when they match, and otherwise waits for the load,
 * unloads the old scene and only then raises OnLoadedScene. Both names are read again after the
 * waits, so one call must finish before the next starts.
 */
#include "shell/cycle/game_scene_loader.hpp"

#include "engine/core/async_operation.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"

namespace Game::Bootstrap {

engine::Scene* GameSceneLoader::Scene() const {
  engine::World* world = engine::World::TryCurrent();
  // Looked up by name on each call, so no scene pointer is held across an unload; without a
  // current world the answer is null.
  return _loadedName.empty() || !world ? nullptr : world->Scenes().GetSceneByName(_loadedName);
}

engine::Task<void> GameSceneLoader::LoadScene(std::string nameScene) {
  // The loader's owner may go while a load is polled; the coroutine keeps what it touches alive.
  std::shared_ptr<GameSceneLoader> self = shared_from_this();
  lastActivatedScene = nameActiveScene;
  nameActiveScene = nameScene;
  if (lastActivatedScene == nameActiveScene) {
    OnResetScene();
    co_return;
  }
  if (nameScene.empty()) {
    engine::Log::Warning("GameSceneLoader: no mode scene is named for this level; nothing is loaded");
    co_return;
  }
  std::shared_ptr<engine::AsyncOperation> load = engine::World::Current().Scenes().LoadSceneAsync(nameScene, engine::LoadSceneMode::Additive);
  _loadedName = nameScene;
  co_await engine::Tasks::WaitUntil([load] { return load->IsDone(); });
  if (load->Failed()) {
    // The previous scene (if any) stays and is asked for again by name next time.
    engine::Log::Error("GameSceneLoader: the mode scene \"" + nameScene + "\" did not load: " + load->Error());
    // With A active and B refused, both names and _loadedName are A again: asking for A is then a
    // reset, and asking for B tries the load once more.
    nameActiveScene = lastActivatedScene;
    _loadedName = lastActivatedScene;
    co_return;
  }
  if (!lastActivatedScene.empty()) {
    engine::Log::Info(lastActivatedScene);
    OnStartUnloadOldScene();
    std::shared_ptr<engine::AsyncOperation> unload = engine::World::Current().Scenes().UnloadSceneAsync(lastActivatedScene);
    co_await engine::Tasks::WaitUntil([unload] { return unload->IsDone(); });
    OnUnloadedOldScene();
  }
  OnLoadedScene();
}

}  // namespace Game::Bootstrap
