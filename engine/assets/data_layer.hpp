#pragma once
// Installs the data layer into a world: the resource store with its content root, the addressable
// store, scene files as a source of the scene manager, the release of unused assets when the
// application asks for it, and dependency injection (the project context and the installers of each
// scene). Call after the types are registered (RegisterAssetTypes and the other layers') and before
// World::Boot. The preference store needs no installation: it opens on first use in
// Application::PersistentDataPath().

#include <string>

namespace engine {

class World;

struct DataLayerSettings {
  // The folder of the resource store (the game's is content/resources).
  std::string contentRoot;
  // The folder of scene files under the content root.
  std::string sceneFolder = "Scenes";
  // The resource path of the project context template (installers that live for the whole run);
  // empty: none. A missing file is no error.
  std::string projectContext = "ProjectContext";
};

void InstallDataLayer(World& world, const DataLayerSettings& settings);

}  // namespace engine
