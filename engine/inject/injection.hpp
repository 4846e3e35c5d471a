#pragma once
// The dependency-injection containers of a world. The project container lives as long as the world;
// its installers are the Installer components of the project context template (a resource path,
// "ProjectContext" by default), copied once into the scene of objects kept across scene changes. Each
// loaded scene that holds installers gets a container of its own whose parent is the project
// container. When a scene has been built and before anything in it wakes, its installers run (in
// scene order), its eager bindings are made, and every Injectable component of the scene is injected.
// Installed by InstallDataLayer; main thread.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/inject/di_container.hpp"

namespace engine {

class World;
class Scene;
class GameObject;

class Injection {
 public:
  Injection(World& world, std::string projectContextPath);
  ~Injection();
  Injection(const Injection&) = delete;
  Injection& operator=(const Injection&) = delete;

  // Installs the service into the world: scene loads inject their scenes, and the project container
  // is built before the first scene loads (World::Boot).
  static void Install(World& world, std::string projectContextPath = "ProjectContext");
  // The current world's service (installed without a project context template when it was not).
  static Injection& Current();

  // The project container, built on first use.
  DiContainer& Project();
  // The container of a scene: its own when it has installers, else the project's.
  DiContainer& ContainerOf(const Scene* scene);
  // Runs the installers of the scene and injects its components. Scene loads call it.
  void InjectScene(Scene& scene);

 private:
  void BuildProject();

  World& world_;
  std::string projectContextPath_;
  std::unique_ptr<DiContainer> project_;
  bool buildingProject_ = false;
  std::unordered_map<const Scene*, std::unique_ptr<DiContainer>> scenes_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
