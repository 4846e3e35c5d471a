/*
 * Loads and unloads a world's scenes, either at once or as queued requests that Process completes
 * in a later frame. Both load paths use MakeLoad, which adds an empty, not yet loaded scene to
 * scenes_, and CompleteLoad, which fills and announces it. Unload destroys the roots and parks the
 * scene in unloaded_ until FreeUnloaded, so pointers to it stay valid in between. The loaded_ and
 * unloading_ flags decide which scenes may become active or be unloaded.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";
}

SceneManager::SceneManager(World& world) : world_(world) {
  // The kept scene stays outside scenes_, so single loads, Scenes and SceneCount pass it by. It
  // has id 0; the others count up from 1.
  kept_.reset(new Scene(world, kKeptSceneName, 0));
  kept_->loaded_ = true;
  // A world starts with one empty scene, so objects can be made before any load.
  Scene* initial = NewScene("Untitled");
  initial->loaded_ = true;
  active_ = initial;
}

SceneManager::~SceneManager() = default;

// Registering a name again replaces its earlier builder.
void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::AddSource(std::shared_ptr<SceneSource> source) { sources_.push_back(std::move(source)); }

bool SceneManager::Exists(const std::string& name) const {
  if (builders_.count(name)) return true;
  return std::any_of(sources_.begin(), sources_.end(), [&](auto& s) { return s->Has(name); });
}

Scene* SceneManager::NewScene(const std::string& name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(world_, name, nextId_++)));
  return scenes_.back().get();
}

std::optional<SceneManager::Pending> SceneManager::MakeLoad(const std::string& name, LoadSceneMode mode) {
  if (!Exists(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return std::nullopt;
  }
  Pending p;
  p.load = true;
  p.name = name;
  p.mode = mode;
  // The scene exists from the request on, so GetSceneByName finds it while IsLoaded still says
  // false.
  p.scene = NewScene(name);
  p.requestFrame = world_.TimeData().frameCount;
  p.op = std::make_shared<AsyncOperation>();
  return p;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  std::optional<Pending> p = MakeLoad(name, mode);
  if (!p) {
    auto op = std::make_shared<AsyncOperation>();
    op->Finish(true, "unknown scene " + name);
    return op;
  }
  std::shared_ptr<AsyncOperation> op = p->op;
  pending_.push_back(std::move(*p));
  return op;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  std::optional<Pending> p = MakeLoad(name, mode);
  if (!p) return nullptr;
  CompleteLoad(*p);
  // A failed load has already moved the scene to unloaded_ and cleared loaded_, so the pointer can
  // still be read here.
  return p->scene->loaded_ ? p->scene : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  Scene* scene = nullptr;
  for (auto& s : scenes_) {
    // There is no break, so of several loaded scenes with one name the last is taken. Without a
    // match, the null goes to the overload below, which logs and returns a failed operation.
    if (s->name_ == name && s->loaded_ && !s->unloading_) scene = s.get();
  }
  return UnloadSceneAsync(scene ? scene : nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  // Only addresses are compared before the scene is dereferenced. The kept scene is not in scenes_
  // and is therefore refused.
  bool known = scene && std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (!known || !scene->loaded_ || scene->unloading_) {
    Log::Error("Unloading a scene that is not loaded is not possible");
    op->Finish(true, "scene not loaded");
    return op;
  }
  // Set at request time, so a second unload is refused and ActiveScene stops choosing this scene
  // before Process gets to it.
  scene->unloading_ = true;
  Pending p;
  p.load = false;
  p.name = scene->name_;
  p.scene = scene;
  p.requestFrame = world_.TimeData().frameCount;
  p.op = op;
  pending_.push_back(std::move(p));
  return op;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  Scene* found = nullptr;
  for (auto& s : scenes_) {
    if (s->name_ == name) found = s.get();
  }
  if (!found && name == kKeptSceneName) return kept_.get();
  return found;
}

bool SceneManager::IsLoaded(const std::string& name) const {
  Scene* s = GetSceneByName(name);
  return s && s->loaded_;
}

Scene* SceneManager::ActiveScene() {
  // The cached scene may have started unloading since the last call; then the first usable one in
  // load order replaces it.
  if (active_ && active_->loaded_ && !active_->unloading_) return active_;
  for (auto& s : scenes_) {
    if (s->loaded_ && !s->unloading_) {
      active_ = s.get();
      return active_;
    }
  }
  // Everything is unloading: new objects go to a fresh empty scene.
  Scene* fresh = NewScene("Untitled");
  fresh->loaded_ = true;
  active_ = fresh;
  return active_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene == kept_.get()) return false;
  Scene* old = active_;
  active_ = scene;
  // The old scene is null when the former active scene has just been unloaded.
  if (old != scene) ActiveSceneChanged.Invoke(old, scene);
  return true;
}

std::vector<Scene*> SceneManager::Scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene& SceneManager::KeptScene() { return *kept_; }

std::vector<Scene*> SceneManager::LiveScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) {
    if (s->loaded_) out.push_back(s.get());
  }
  out.push_back(kept_.get());
  return out;
}

void SceneManager::Process() {
  if (pending_.empty()) return;
  int frame = world_.TimeData().frameCount;
  // Operations complete in request order; a load held back by its activation switch holds back the
  // ones after it, as on the platform.
  std::vector<Pending> due;
  std::size_t i = 0;
  for (; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    // A request made in frame 10 is passed over while the count is 10 and completes in frame 11.
    // Requests are queued in frame order, so the first one too young ends the scan.
    if (p.requestFrame >= frame) break;
    if (p.load && !p.op->AllowSceneActivation()) {
      p.op->SetProgress(0.9f);
      break;
    }
    due.push_back(std::move(p));
  }
  // The due entries are the front of the queue. They leave it before anything completes, because
  // builders and event handlers may queue new requests and so reallocate pending_.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(due.size()));
  for (auto& p : due) {
    if (p.load) CompleteLoad(p);
    else CompleteUnload(p);
  }
}

// Registered builders win over sources, and sources are asked in the order they were added.
void SceneManager::BuildInto(const std::string& name, Scene& scene) {
  auto it = builders_.find(name);
  if (it != builders_.end()) {
    it->second(scene);
    return;
  }
  for (auto& s : sources_) {
    if (s->Has(name)) {
      s->Build(name, scene);
      return;
    }
  }
  throw std::runtime_error("no builder for scene " + name);
}

void SceneManager::CompleteLoad(Pending& p) {
  Scene* scene = p.scene;
  if (p.mode == LoadSceneMode::Single) {
    // Collected first because Unload erases from scenes_, which would break the loop over it. The
    // others go before the build, so they stay unloaded even if the build then fails.
    std::vector<Scene*> others;
    for (auto& s : scenes_) {
      if (s.get() != scene && s->loaded_ && !s->unloading_) others.push_back(s.get());
    }
    for (Scene* s : others) Unload(s);
  }
  bool ok = true;
  std::string error;
  {
    // The batch holds back waking until its scope ends, so SceneBuilt handlers see objects that
    // exist but have not woken.
    World::LifecycleBatch batch(world_);
    try {
      BuildInto(p.name, *scene);
      SceneBuilt.Invoke(scene);
    } catch (const std::exception& e) {
      ok = false;
      error = e.what();
    } catch (...) {
      ok = false;
      error = "unknown exception";
    }
    // Set while the batch is still open, so the scene already counts as loaded when the held-back
    // objects wake.
    if (ok) scene->loaded_ = true;
  }
  if (!ok) {
    Log::Error("Scene '" + p.name + "' failed to load: " + error);
    scene->loaded_ = true;
    Unload(scene);
    p.op->Finish(true, error);
    return;
  }
  if (!active_ || !active_->loaded_ || active_->unloading_ || p.mode == LoadSceneMode::Single) SetActiveScene(scene);
  SceneLoaded.Invoke(scene, p.mode);
  // The operation finishes last, after the SceneLoaded handlers have run.
  p.op->Finish();
}

void SceneManager::Unload(Scene* scene) {
  // Set before the roots are destroyed, so code that asks for the active scene meanwhile is not
  // given this one.
  scene->unloading_ = true;
  auto roots = scene->RootObjects();
  for (GameObject* root : roots) world_.Destroy(root);
  scene->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (it != scenes_.end()) {
    // Ownership moves instead of ending here, since the event below and callers further up still
    // use the pointer.
    unloaded_.push_back(std::move(*it));
    scenes_.erase(it);
  }
  if (active_ == scene) active_ = nullptr;
  SceneUnloaded.Invoke(scene);
}

void SceneManager::CompleteUnload(Pending& p) {
  Unload(p.scene);
  p.op->Finish();
}

void SceneManager::FreeUnloaded() { unloaded_.clear(); }

void SceneManager::UnloadAll() {
  // Queued requests point at scenes that are about to go, so they are dropped first.
  pending_.clear();
  auto scenes = Scenes();
  for (Scene* s : scenes) Unload(s);
  for (GameObject* root : kept_->RootObjects()) world_.Destroy(root);
}

}  // namespace engine
