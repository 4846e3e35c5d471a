#pragma once
// One running game: scenes and their objects, the frame loop, the scheduler of routines and tasks,
// the clocks, application and screen state, and the engine services that later layers install
// (input, physics, tweens, rendering, audio, assets). The frame order and the life-cycle rules are
// documented in engine/core/README.md. Main thread only, except IsMainThread.
//
// The world a thread constructs first becomes the current one; static faces (Time, Application,
// Screen, Random::Shared, ...) read the current world. Tests make a world per test.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/culture.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/startup_hooks.hpp"
#include "engine/core/system_info.hpp"
#include "engine/core/time_state.hpp"

namespace engine {

// Points of the frame where engine layers hang their work (in frame order).
enum class FramePhase { Input, FixedStep, Tweens, Render };

struct WorldOptions {
  ApplicationInfo app;
  ScreenState screen;
  SystemInfoState system;
  NumberFormat culture;
  std::uint64_t randomSeed = 12345;
  std::shared_ptr<Clock> clock;          // default: a manual clock (tests step frames)
  std::shared_ptr<WallClock> wallClock;  // default: the system clock
  std::string firstScene;                // the project setting; empty: none
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();
  void MakeCurrent();

  // ---- start-up and frames ----
  StartupHooks& Startup() { return startup_; }
  // Runs the start-up hooks around loading the first scene (synchronously).
  void Boot();
  // One frame of `unscaledDelta` real seconds (replaced by 1 / captureFramerate when that is set).
  void Step(float unscaledDelta);
  // One frame of the time the clock says has passed since the last Tick.
  void Tick();
  void StepFrames(int frames, float unscaledDelta);

  // ---- objects ----
  GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
  // Puts a detached tree into the world under `parent` (or at the root of `scene`, or of the active
  // scene) and wakes it as the life cycle says. Returns its root.
  GameObject* Adopt(std::unique_ptr<GameObject> tree, Transform* parent, bool worldPositionStays = false);
  GameObject* Adopt(std::unique_ptr<GameObject> tree, Scene& scene);
  // Detaches at once (no more updates, events, hits or activation; handles see it dead) and frees at
  // the end of the frame, after its destroy notices. Safe during updates and events.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps a root object (or the root of the object's tree) across scene changes.
  void DontDestroyOnLoad(GameObject* object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  // An active object by name in the live scenes (first in depth-first order), or nullptr.
  GameObject* Find(const std::string& name);

  // While a batch is open, objects created or moved do not wake; when the outermost batch closes the
  // affected trees are woken in order. Used to build scenes and clones before anyone sees them.
  class LifecycleBatch {
   public:
    explicit LifecycleBatch(World& world);
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;

   private:
    World& world_;
  };

  // ---- state ----
  TimeState& TimeData() { return time_; }
  Scheduler& GetScheduler() { return *scheduler_; }
  SceneManager& Scenes() { return *scenes_; }
  ApplicationState& App() { return app_; }
  ScreenState& ScreenData() { return screen_; }
  SystemInfoState& System() { return system_; }
  NumberFormat& CultureFormat() { return culture_; }
  Random& Rng() { return random_; }
  Clock& GetClock() { return *clock_; }
  WallClock& GetWallClock() { return *wallClock_; }
  void SetWallClock(std::shared_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  int LiveComponentCount() const;

  // ---- services of the engine layers ----
  // The service of type T, created on first use when T is default-constructible.
  template <class T>
  T& Service();
  template <class T>
  T* FindService();
  template <class T>
  void SetService(std::shared_ptr<T> service) {
    ServiceSlot(ServiceIndex<T>()) = std::move(service);
  }
  int AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int id);

  // ---- application signals (the host sends them) ----
  void SendPause(bool paused);
  void SendFocus(bool focused);
  // OnApplicationQuit to every component, then the quitting flag; the host then ends the loop.
  void SendQuit();
  void SendLowMemory();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend class SceneManager;

  void RefreshActivation(GameObject* root);
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void MakeLive(Component& c);
  void MakeNotLive(Component& c);
  void WakeComponent(Component& c);
  void RunStarts();
  // Calls `fn` on the live, started components of one update phase (those that override it).
  template <class Fn>
  void ForLive(int phase, Fn&& fn);
  void RunHooks(FramePhase phase);
  void ProcessDestruction();
  void CompactLive();
  void Teardown();
  std::unique_ptr<GameObject> DetachFromOwner(GameObject& go);
  void AttachTo(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene, int index = -1);
  void SetSceneRecursive(GameObject& go, Scene* scene);
  void ForEachComponentInLiveScenes(const std::function<void(Component&)>& fn);
  bool InWorld(const GameObject& go) const;

  WorldOptions options_;
  TimeState time_;
  ApplicationState app_;
  ScreenState screen_;
  SystemInfoState system_;
  NumberFormat culture_;
  Random random_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<WallClock> wallClock_;
  double lastTick_ = -1.0;
  double fixedAccumulator_ = 0.0;
  std::thread::id mainThread_;
  StartupHooks startup_;

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneManager> scenes_;

  // The live components of each update phase, in the order they became live; a component found not
  // to override a phase leaves that list. Holes (nullptr) are compacted at the end of the frame.
  static constexpr int kFixedUpdatePhase = 0, kUpdatePhase = 1, kLateUpdatePhase = 2, kUpdatePhases = 3;
  std::vector<Component*> phaseLists_[kUpdatePhases];
  int liveCount_ = 0;
  bool liveHoles_ = false;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  int batchDepth_ = 0;
  std::vector<Handle<GameObject>> batchRoots_;
  // What activation and deactivation walks take of each object before its callbacks run, as stacks
  // reused from walk to walk rather than lists made for every object.
  std::vector<Handle<Component>> activateComponents_;
  std::vector<Handle<GameObject>> activateChildren_;
  std::vector<Component*> deactivateComponents_;
  std::vector<GameObject*> deactivateChildren_;

  struct PhaseHook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<PhaseHook> hooks_;
  int nextHookId_ = 1;
  // The services by their type's index (see ServiceIndex): a lookup is an index into this list, not a
  // hash of the type's name.
  std::vector<std::shared_ptr<void>> services_;
  std::shared_ptr<void>& ServiceSlot(std::size_t index) {
    if (index >= services_.size()) services_.resize(index + 1);
    return services_[index];
  }
  static std::size_t NextServiceIndex();
  // One index for each service type, the same in every world, handed out on its type's first use.
  template <class T>
  static std::size_t ServiceIndex() {
    static const std::size_t index = NextServiceIndex();
    return index;
  }
  World* previousCurrent_ = nullptr;
  bool tornDown_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
  for (Scene* scene : scenes_->LiveScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      T* found = nullptr;
      root->Walk([&](GameObject& go) {
        if (found || go.IsDestroyed()) return;
        if (!includeInactive && !go.ActiveInHierarchy()) return;
        for (auto& c : go.Components()) {
          if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            return;
          }
        }
      });
      if (found) return found;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* scene : scenes_->LiveScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      root->Walk([&](GameObject& go) {
        if (!includeInactive && !go.ActiveInHierarchy()) return;
        for (auto& c : go.Components()) {
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
      });
    }
  }
  return out;
}

template <class T>
T& World::Service() {
  if (T* found = FindService<T>()) return *found;
  if constexpr (std::is_default_constructible_v<T>) {
    auto s = std::make_shared<T>();
    T& ref = *s;
    ServiceSlot(ServiceIndex<T>()) = std::move(s);
    return ref;
  } else {
    throw std::logic_error("engine service not installed");
  }
}

template <class T>
T* World::FindService() {
  const std::size_t index = ServiceIndex<T>();
  return index < services_.size() ? static_cast<T*>(services_[index].get()) : nullptr;
}

}  // namespace engine
