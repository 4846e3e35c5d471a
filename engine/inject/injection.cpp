/*
 * Builds one container for the project and one for each scene that has installers, in the same
 * order: installers bind, eager bindings are made, components are injected. The project container
 * is made by whichever comes first, the startup hook or a call that needs it. Scene containers sit
 * in a map that InjectScene fills, ContainerOf reads and the unload hook empties.
 */
#include "engine/inject/injection.hpp"

#include "engine/assets/object_cloner.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/inject/installer.hpp"

namespace engine {

namespace {

// Handles, since one installer may destroy another before its turn; RunInstallers skips those that
// are gone.
std::vector<Handle<Installer>> InstallersOf(const std::vector<GameObject*>& roots) {
  std::vector<Handle<Installer>> out;
  for (GameObject* root : roots) {
    root->Walk([&](GameObject& go) {
      for (auto& c : go.Components()) {
        if (auto* installer = dynamic_cast<Installer*>(c.get())) out.emplace_back(installer);
      }
    });
  }
  return out;
}

void RunInstallers(const std::vector<Handle<Installer>>& installers, DiContainer& container) {
  for (auto& h : installers) {
    if (Installer* installer = h.Get()) {
      Guard("Installer " + installer->Name(), [&] { installer->InstallBindings(container); });
    }
  }
}

}  // namespace

Injection::Injection(World& world, std::string projectContextPath)
    : world_(world), projectContextPath_(std::move(projectContextPath)) {}

Injection::~Injection() { *alive_ = false; }

void Injection::Install(World& world, std::string projectContextPath) {
  auto service = std::make_shared<Injection>(world, std::move(projectContextPath));
  Injection* raw = service.get();
  // The callbacks hold a raw pointer and this weak one, so they neither keep the service alive nor
  // use it once it is gone: the flag's only owner is the service.
  std::weak_ptr<bool> alive = service->alive_;
  world.SetService(service);
  world.Scenes().SceneBuilt.Add([raw, alive](Scene* scene) {
    if (!alive.expired() && scene) raw->InjectScene(*scene);
  });
  world.Scenes().SceneUnloaded.Add([raw, alive](Scene* scene) {
    if (!alive.expired()) raw->scenes_.erase(scene);
  });
  world.Startup().Register(StartupMoment::BeforeSceneLoad, "Project context", [raw, alive] {
    if (!alive.expired()) raw->Project();
  });
}

Injection& Injection::Current() {
  World& world = World::Current();
  if (Injection* service = world.FindService<Injection>()) return *service;
  // A service made here registers no scene or startup hooks, and its empty path leaves the project
  // container without a template.
  auto service = std::make_shared<Injection>(world, std::string());
  world.SetService(service);
  return *service;
}

DiContainer& Injection::Project() {
  if (!project_) BuildProject();
  return *project_;
}

void Injection::BuildProject() {
  // Set before the installers run, so a call to Project() from one of them gets this partly filled
  // container instead of starting a second build.
  project_ = std::make_unique<DiContainer>(world_, nullptr, nullptr);
  // A template that does not exist is accepted silently; one that exists but does not load as a
  // template is logged below.
  if (projectContextPath_.empty() || buildingProject_ || !Resources::Exists(projectContextPath_)) return;
  std::shared_ptr<Prefab> context = Resources::Load<Prefab>(projectContextPath_);
  if (!context) {
    Log::Error("The project context '" + projectContextPath_ + "' is not an object template; the project container stays empty");
    return;
  }
  buildingProject_ = true;
  {
    // Nothing of the context wakes before it is injected.
    World::LifecycleBatch batch(world_);
    std::vector<std::string> errors;
    std::unique_ptr<GameObject> copy = ObjectCloner::Clone(context->Root(), context->Root().Name(), errors);
    for (const std::string& e : errors) Log::Error("Project context: " + e);
    GameObject* root = world_.Adopt(std::move(copy), world_.Scenes().KeptScene());
    RunInstallers(InstallersOf({root}), *project_);
    project_->MakeEager();
    project_->InjectGameObject(*root);
  }
  buildingProject_ = false;
}

DiContainer& Injection::ContainerOf(const Scene* scene) {
  auto it = scenes_.find(scene);
  return it != scenes_.end() ? *it->second : Project();
}

void Injection::InjectScene(Scene& scene) {
  DiContainer& project = Project();
  // Taken before the eager bindings are made, so root copies they add, already injected by their
  // own factory, are not injected a second time.
  std::vector<GameObject*> roots = scene.RootObjects();
  std::vector<Handle<Installer>> installers = InstallersOf(roots);
  DiContainer* container = &project;
  if (!installers.empty()) {
    auto own = std::make_unique<DiContainer>(world_, &project, &scene);
    container = own.get();
    // Stored before the installers run, so ContainerOf already finds it for them.
    scenes_[&scene] = std::move(own);
    RunInstallers(installers, *container);
    container->MakeEager();
  }
  // Without installers this is the project container, so template copies made for these components
  // go to the kept scene, not this one.
  for (GameObject* root : roots) container->InjectGameObject(*root);
}

}  // namespace engine
