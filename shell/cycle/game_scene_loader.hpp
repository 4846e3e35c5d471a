#pragma once
// Loads the game mode's scene additively next to the game's own scenes and keeps it: asking for the
// scene already loaded is a reset (OnResetScene), asking for another one loads it and then unloads
// the previous one. Works on the current world. Owned by GameBootstrap; main thread.

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace Game::Bootstrap {

class GameSceneLoader : public std::enable_shared_from_this<GameSceneLoader> {
 public:
  // After a new mode scene has loaded (and the old one unloaded).
  engine::Event<> OnLoadedScene;
  // Before the previous mode scene is unloaded.
  engine::Event<> OnStartUnloadOldScene;
  // After the previous mode scene has unloaded.
  engine::Event<> OnUnloadedOldScene;
  // When the requested scene is the one already loaded.
  engine::Event<> OnResetScene;

  // Completes when the scene is ready: at once for a reset, else once the load (and the unload of
  // the previous scene) has finished, polled once per frame. An empty name loads nothing (a warning);
  // a load the engine refuses is an error and `Scene` stays none.
  engine::Task<void> LoadScene(std::string nameScene);

  // The scene loaded for nameActiveScene (none before the first load, or when it failed).
  engine::Scene* Scene() const;

  std::string nameActiveScene;
  std::string lastActivatedScene;

 private:
  // The name whose scene Scene() answers: set when its load starts.
  std::string _loadedName;
};

}  // namespace Game::Bootstrap
