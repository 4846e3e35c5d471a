#pragma once
// The scene registry and loader of a world. A scene is made by a builder registered in code under its
// name, or by a scene source (scene files, added by the asset layer). Loads and unloads are
// asynchronous and take at least one frame: they complete in the scene phase at the start of a later
// frame. A single load unloads every other scene but the one of the objects kept across scene changes.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scene.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Something that can build scenes by name (the asset layer's scene files).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Has(const std::string& name) const = 0;
  // Builds the scene's objects into `scene`; throws (with a message) when it cannot.
  virtual void Build(const std::string& name, Scene& scene) = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(World& world);
  ~SceneManager();

  void Register(std::string name, Builder builder);
  void AddSource(std::shared_ptr<SceneSource> source);
  bool Exists(const std::string& name) const;

  // Starts a load; unknown names fail at once (logged, operation done and failed).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once (start-up and tests).
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Starts an unload; a scene that is not loaded fails at once (logged).
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  // A loaded or loading scene by name (the last one of that name), or nullptr.
  Scene* GetSceneByName(const std::string& name) const;
  bool IsLoaded(const std::string& name) const;
  Scene* ActiveScene();
  bool SetActiveScene(Scene* scene);
  // Loaded and loading scenes in load order, without the scene of kept objects.
  std::vector<Scene*> Scenes() const;
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  // The scene that holds the objects kept across scene changes (always loaded).
  Scene& KeptScene();
  // Every scene whose objects live: the loaded ones, then the kept scene.
  std::vector<Scene*> LiveScenes() const;

  // Raised while a load builds its scene: after its objects are made, before any of them wakes (the
  // dependency-injection layer injects the scene's components here).
  Event<Scene*> SceneBuilt;
  Event<Scene*, LoadSceneMode> SceneLoaded;
  Event<Scene*> SceneUnloaded;
  Event<Scene*, Scene*> ActiveSceneChanged;

  // Frame loop: completes the operations that are due.
  void Process();
  // Scenes unloaded this frame are freed after deferred destruction.
  void FreeUnloaded();
  // World teardown: unloads everything at once.
  void UnloadAll();

 private:
  struct Pending {
    bool load = true;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr;
    int requestFrame = 0;
    std::shared_ptr<AsyncOperation> op;
  };
  Scene* NewScene(const std::string& name);
  // The load of `name` with its new scene and operation, the same for both paths; nothing (logged)
  // for a name no builder or source knows.
  std::optional<Pending> MakeLoad(const std::string& name, LoadSceneMode mode);
  void CompleteLoad(Pending& p);
  void CompleteUnload(Pending& p);
  void BuildInto(const std::string& name, Scene& scene);
  void Unload(Scene* scene);

  World& world_;
  std::map<std::string, Builder> builders_;
  std::vector<std::shared_ptr<SceneSource>> sources_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> kept_;
  std::vector<std::unique_ptr<Scene>> unloaded_;
  std::vector<Pending> pending_;
  Scene* active_ = nullptr;
  int nextId_ = 1;
};

}  // namespace engine
