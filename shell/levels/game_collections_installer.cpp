/*
 * Registers GameCollections with the container from its template, or logs an error and binds
 * nothing, leaving Preloader::InitProject to throw unless another binding supplies one.
 */
#include "shell/levels/game_collections_installer.hpp"

#include "engine/core/log.hpp"
#include "engine/inject/di_container.hpp"
#include "shell/levels/game_collections.hpp"

namespace Data {

void GameCollectionsInstaller::InstallBindings(engine::DiContainer& container) {
  if (!_gameCollections) {
    engine::Log::Error("GameCollectionsInstaller: no template of GameCollections is set; nothing is bound");
    return;
  }
  container.Bind<GameCollections>().FromTemplate(_gameCollections).Cached();
}

}  // namespace Data
