/*
 * Wires a world's services at start-up. Scene files and the unused-asset hook find the resource
 * store through the world when they run, so the store registered here serves both.
 */
#include "engine/assets/data_layer.hpp"

#include "engine/assets/addressable_store.hpp"
#include "engine/assets/file_scene_source.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/core/world.hpp"
#include "engine/inject/injection.hpp"

namespace engine {

void InstallDataLayer(World& world, const DataLayerSettings& settings) {
  auto store = std::make_shared<ResourceStore>(world);
  store->SetContentRoot(settings.contentRoot);
  world.SetService(store);
  world.SetService(std::make_shared<AddressableStore>(world));
  world.Scenes().AddSource(std::make_shared<FileSceneSource>(world, settings.sceneFolder));
  World* w = &world;
  // Looks the store up at each call; without one, the request does nothing.
  world.App().unloadUnusedAssets = [w] {
    if (ResourceStore* s = w->FindService<ResourceStore>()) s->UnloadUnused();
  };
  Injection::Install(world, settings.projectContext);
}

}  // namespace engine
