/*
 * Registers a factory that makes the panel manager from the container's world.
 */
#include "shell/screen/game_ui_installer.hpp"

#include "engine/inject/di_container.hpp"
#include "shell/preloader.hpp"
#include "shell/screen/game_ui_manager.hpp"

void GameUIInstaller::InstallBindings(engine::DiContainer& container) {
  container.Bind<GameUIManager>()
      .FromMethod([](engine::DiContainer& c) {
        auto manager = std::make_shared<GameUIManager>(c.GetWorld());
        // The static pointer and the container share this one instance, because the cached
        // factory's result is reused.
        Preloader::GameUIManager = manager;
        return manager;
      })
      .Cached()
      .Eager();
}
