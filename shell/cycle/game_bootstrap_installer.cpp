/*
 * Registers how the container obtains the level cycle's owner; with no template set, CycleStart's
 * request for GameBootstrap finds no binding made here.
 */
#include "shell/cycle/game_bootstrap_installer.hpp"

#include "engine/core/log.hpp"
#include "engine/inject/di_container.hpp"
#include "shell/cycle/game_bootstrap.hpp"

namespace Game::Installer {

void GameBootstrapInstaller::InstallBindings(engine::DiContainer& container) {
  if (!gameBootstrap) {
    engine::Log::Error("GameBootstrapInstaller: no template of GameBootstrap is set; nothing is bound");
    return;
  }
  container.Bind<Game::Bootstrap::GameBootstrap>().FromTemplate(gameBootstrap).Cached();
}

}  // namespace Game::Installer
