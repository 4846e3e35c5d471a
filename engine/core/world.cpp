/*
 * Runs a game world frame by frame and takes its objects and components through waking, starting,
 * updating, disabling and destruction. Step fixes the order of a frame. Activation changes go
 * through RefreshActivation, whose walks wake or disable subtrees and keep the phase lists that
 * ForLive calls. Destroy only detaches and parks things in graveyards, which ProcessDestruction
 * empties late in the frame, so pointers held by a running walk stay valid. Callbacks may re-enter
 * nearly everything here, which is why flags are set before calls and lists are copied, moved out
 * or left with holes.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {
// One pointer for the whole process; each world remembers in previousCurrent_ the one it
// displaced.
World* currentWorld = nullptr;
}

// ---------------------------------------------------------------------------------------------
// construction

World::World(WorldOptions options)
    : options_(std::move(options)),
      random_(options_.randomSeed),
      clock_(options_.clock ? options_.clock : std::make_shared<ManualClock>()),
      wallClock_(options_.wallClock ? options_.wallClock : std::make_shared<SystemWallClock>()),
      mainThread_(std::this_thread::get_id()) {
  app_.info = options_.app;
  screen_ = options_.screen;
  system_ = options_.system;
  culture_ = options_.culture;
  // Must be read before MakeCurrent overwrites it.
  previousCurrent_ = currentWorld;
  MakeCurrent();
  // MakeCurrent ran while scheduler_ was still null, so the scheduler is made current separately,
  // before the scene manager is built.
  scheduler_ = std::make_unique<Scheduler>(time_);
  Scheduler::SetCurrent(scheduler_.get());
  scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
  Teardown();
  // True when this world was already current as teardown began; otherwise Teardown has put the
  // other world back. The scheduler is gone by now, so the current scheduler has to be replaced
  // along with the world.
  if (currentWorld == this) {
    currentWorld = previousCurrent_;
    Scheduler::SetCurrent(currentWorld ? &currentWorld->GetScheduler() : nullptr);
  }
}

std::size_t World::NextServiceIndex() {
  // Atomic, so two service types first used on different threads still get different indices.
  static std::atomic<std::size_t> next{0};
  return next++;
}

void World::Teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  World* previous = currentWorld;
  // The disable and destroy callbacks below may ask for the current world, so it has to be this
  // one even if another was running.
  MakeCurrent();
  app_.quitting = true;
  scenes_->UnloadAll();
  // Destroy notices run while the scheduler and the services still exist, as callbacks may use
  // both.
  ProcessDestruction();
  scenes_->FreeUnloaded();
  pendingStart_.clear();
  for (auto& list : phaseLists_) list.clear();
  liveCount_ = 0;
  // From here on no live component may be disabled, because MakeNotLive uses scheduler_.
  scheduler_.reset();
  services_.clear();
  scenes_.reset();
  if (previous && previous != this) {
    currentWorld = previous;
    Scheduler::SetCurrent(&previous->GetScheduler());
  }
}

World& World::Current() {
  if (!currentWorld) throw std::logic_error("no engine world is running");
  return *currentWorld;
}

World* World::TryCurrent() { return currentWorld; }

void World::MakeCurrent() {
  currentWorld = this;
  if (scheduler_) Scheduler::SetCurrent(scheduler_.get());
}

// ---------------------------------------------------------------------------------------------
// start-up and the frame loop

void World::Boot() {
  startup_.Run(StartupMoment::BeforeSplashScreen);
  startup_.Run(StartupMoment::BeforeSceneLoad);
  if (!options_.firstScene.empty()) scenes_->LoadScene(options_.firstScene, LoadSceneMode::Single);
  startup_.Run(StartupMoment::AfterSceneLoad);
}

void World::Tick() {
  double now = clock_->NowSeconds();
  // lastTick_ starts at -1, so the first Tick gives a delta of 0. Ticks at 5.0 and 5.25 seconds
  // give 0 and then 0.25.
  float delta = lastTick_ < 0 ? 0.0f : static_cast<float>(now - lastTick_);
  lastTick_ = now;
  Step(delta);
}

void World::StepFrames(int frames, float unscaledDelta) {
  for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

void World::Step(float unscaledDelta) {
  MakeCurrent();
  TimeState& t = time_;
  // A captureFramerate of 50 makes each frame 0.02 seconds long, whatever the caller passed.
  if (t.captureFramerate > 0) unscaledDelta = 1.0f / static_cast<float>(t.captureFramerate);
  // A clock that went backwards gives a frame of length 0, which still counts as a frame.
  unscaledDelta = std::max(0.0f, unscaledDelta);
  t.frameCount++;
  t.unscaledDeltaTime = unscaledDelta;
  // The cap applies before the scale and only to scaled time. With a maximum of 0.25 and a time
  // scale of 2, a frame of 1 second adds 0.5 to time but 1 to unscaledTime.
  t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
  t.unscaledTime += unscaledDelta;
  t.time += t.deltaTime;

  // 1. scene operations that are due
  scenes_->Process();
  // 2. input
  RunHooks(FramePhase::Input);
  // 3. fixed steps (none while the fixed step or the time scale is 0)
  RunStarts();
  if (t.fixedDeltaTime > 0.0f && t.timeScale > 0.0f) {
    fixedAccumulator_ += t.deltaTime;
    // The most steps one frame may run. With a maximum delta of 0.25, a time scale of 1 and a
    // fixed step of 0.125 this is 2; a frame of 0.1875 then runs one step and leaves 0.0625 for
    // the next frame.
    double maxSteps = std::ceil(t.maximumDeltaTime * t.timeScale / t.fixedDeltaTime);
    int steps = 0;
    // The small tolerance lets a step run when rounding left the accumulator a hair below a full
    // step.
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && steps < static_cast<int>(maxSteps)) {
      fixedAccumulator_ -= t.fixedDeltaTime;
      t.fixedTime += t.fixedDeltaTime;
      t.inFixedStep = true;
      ForLive(kFixedUpdatePhase, [](Component& c) { c.FixedUpdate(); });
      RunHooks(FramePhase::FixedStep);
      t.inFixedStep = false;
      ++steps;
    }
    // Still more than a step behind after the cap: the backlog is dropped, so it does not burden
    // later frames.
    if (fixedAccumulator_ > t.fixedDeltaTime) fixedAccumulator_ = 0.0;
  }
  // 4. update
  RunStarts();
  // The RunStarts just before covers components enabled during the fixed steps. Those enabled from
  // here on have no Start yet, so ForLive skips them for the rest of this frame.
  ForLive(kUpdatePhase, [](Component& c) { c.Update(); });
  // 5. routines and tasks
  scheduler_->RunRoutines();
  // 6. late update
  ForLive(kLateUpdatePhase, [](Component& c) { c.LateUpdate(); });
  // 7. tweens
  RunHooks(FramePhase::Tweens);
  // 8. end-of-frame routines
  scheduler_->RunEndOfFrame();
  // 9. deferred destruction
  ProcessDestruction();
  // Detached objects keep their scene_ pointer, so unloaded scenes are freed only after the
  // destroy notices have run.
  scenes_->FreeUnloaded();
  CompactLive();
  scheduler_->Compact();
  // 10. render
  RunHooks(FramePhase::Render);
}

// The walk goes by index up to the size at its start, since a callback may enable components and
// so grow the list. Components that leave turn their slot into nullptr instead of being erased, so
// no other entry shifts under the walk.
template <class Fn>
void World::ForLive(int phase, Fn&& fn) {
  std::vector<Component*>& list = phaseLists_[phase];
  const std::size_t count = list.size();
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->live_) continue;
    Guard("Exception in component update", [&] { fn(*c); });
    // The engine's empty version ran: the component has no such phase. Its memory outlives the
    // frame, so it can be asked even if the call destroyed it.
    if ((c->emptyPhases_ & bit) && list[i] == c) {
      // Only this phase's slot is given up; the component stays live and keeps its places in the
      // other lists.
      list[i] = nullptr;
      c->phaseIndex_[phase] = -1;
      liveHoles_ = true;
    }
  }
}

void World::RunStarts() {
  constexpr int kMaxPasses = 100;
  int pass = 0;
  for (; pass < kMaxPasses && !pendingStart_.empty(); ++pass) {
    // Start may enable further components. They collect in the emptied list and are taken by the
    // next pass of this same call.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& h : pending) {
      Component* c = h.Get();
      if (!c) continue;
      // Cleared before the checks, so a component that was disabled before its Start can queue
      // again when it is next enabled.
      c->pendingStart_ = false;
      if (!c->live_ || c->started_) continue;
      // Set before the call: a Start that throws is not repeated, and one that disables and
      // re-enables its own component does not queue a second Start.
      c->started_ = true;
      Guard("Exception in Start", [&] { c->Start(); });
    }
  }
  // The pass limit can also be reached by a last pass that emptied the list, hence the second
  // test.
  if (pass == kMaxPasses && !pendingStart_.empty()) {
    Log::Error("World::RunStarts gave up after " + std::to_string(kMaxPasses) + " passes: Start keeps enabling " +
               "components that need a Start; " + std::to_string(pendingStart_.size()) +
               " of them wait for the next update phase");
  }
}

void World::RunHooks(FramePhase phase) {
  if (hooks_.empty()) return;
  // Works on a copy, as a hook may add or remove hooks. One removed during the run is still called
  // in it, and one added waits for the next run.
  auto hooks = hooks_;
  for (auto& h : hooks) {
    if (h.phase == phase) Guard("Exception in engine frame hook", h.fn);
  }
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  // Ids count up and are not reused, so removing with an old id does not hit a newer hook.
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void World::RemovePhaseHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](auto& h) { return h.id == id; }), hooks_.end());
}

int World::LiveComponentCount() const { return liveCount_; }

// Closes the holes while keeping the order: A, nullptr, B becomes A, B, and B's index goes from 2
// to 1. It must not run inside ForLive, which relies on entries staying where they are.
void World::CompactLive() {
  if (!liveHoles_) return;
  for (int phase = 0; phase < kUpdatePhases; ++phase) {
    std::vector<Component*>& list = phaseLists_[phase];
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[w] = list[r];
      list[w]->phaseIndex_[phase] = static_cast<int>(w);
      ++w;
    }
    list.resize(w);
  }
  liveHoles_ = false;
}

// ---------------------------------------------------------------------------------------------
// life cycle

bool World::InWorld(const GameObject& go) const {
  // False for every object while a batch is open, even for one already in a scene.
  return go.scene_ != nullptr && !go.destroyed_ && batchDepth_ == 0;
}

void World::MakeLive(Component& c) {
  if (c.live_) return;
  c.live_ = true;
  ++liveCount_;
  for (int phase = 0; phase < kUpdatePhases; ++phase) {
    // A phase found empty stays out after the component is disabled and enabled again.
    if (c.emptyPhases_ & (1u << phase)) continue;
    c.phaseIndex_[phase] = static_cast<int>(phaseLists_[phase].size());
    phaseLists_[phase].push_back(&c);
  }
  // Start is due once in a component's life. Disabling and enabling it before that Start leaves a
  // single entry in the queue.
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStart_.emplace_back(&c);
  }
  // Comes last, so an OnEnable that disables its own component finds all the entries made above
  // and can undo them.
  Guard("Exception in OnEnable", [&] { c.OnEnable(); });
}

void World::MakeNotLive(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  --liveCount_;
  for (int phase = 0; phase < kUpdatePhases; ++phase) {
    std::vector<Component*>& list = phaseLists_[phase];
    const int index = c.phaseIndex_[phase];
    // The index is -1 for a phase the component is not listed in, so the slot is cleared only if
    // it really holds this component.
    if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<std::size_t>(index)] == &c) {
      list[static_cast<std::size_t>(index)] = nullptr;
      liveHoles_ = true;
    }
    c.phaseIndex_[phase] = -1;
  }
  // Routines stop before the notice, so one started from within OnDisable is not stopped by this
  // call.
  scheduler_->StopAllRoutines(&c);
  Guard("Exception in OnDisable", [&] { c.OnDisable(); });
}

void World::WakeComponent(Component& c) {
  GameObject& go = *c.owner_;
  if (!c.awake_) {
    // Set first, so Awake runs at most once even if it throws or leads back here.
    c.awake_ = true;
    Guard("Exception in Awake", [&] { c.Awake(); });
  }
  // Enabled_ is tested only now, so a disabled component still gets its Awake. The other flags are
  // read after the call because Awake may have deactivated or destroyed the object.
  if (c.IsAlive() && c.enabled_ && go.activeInHierarchy_ && !go.destroyed_) MakeLive(c);
}

namespace {
// The part of one of the world's walk stacks that a walk of one object pushed: the items from the
// stack's size at its start on, taken off again when the walk returns. A nested walk (a callback
// activating or deactivating something) pushes above them and takes its own off first, so the range
// stays put; items are reached by index, as the stack may grow.
template <class T>
class WalkFrame {
 public:
  explicit WalkFrame(std::vector<T>& stack) : stack_(stack), from_(stack.size()) {}
  ~WalkFrame() { stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(from_), stack_.end()); }
  WalkFrame(const WalkFrame&) = delete;
  WalkFrame& operator=(const WalkFrame&) = delete;
  std::size_t From() const { return from_; }

 private:
  std::vector<T>& stack_;
  std::size_t from_;
};
}  // namespace

void World::Activate(GameObject& go) {
  // Pre-order: the object's components wake (Awake then OnEnable, component by component), then its
  // children. A callback may deactivate or destroy what is being woken; the walk then skips it.
  go.activeInHierarchy_ = true;
  {
    // The inner block takes the component handles off again before the walk descends into the
    // children.
    WalkFrame<Handle<Component>> frame(activateComponents_);
    for (auto& c : go.components_) activateComponents_.emplace_back(c.get());
    // Components added by a callback lie beyond this bound and are not woken by this walk.
    const std::size_t to = activateComponents_.size();
    for (std::size_t i = frame.From(); i < to; ++i) {
      if (!go.activeInHierarchy_ || go.destroyed_) return;
      if (Component* c = activateComponents_[i].Get()) WakeComponent(*c);
    }
  }
  WalkFrame<Handle<GameObject>> frame(activateChildren_);
  for (auto& child : go.children_) activateChildren_.emplace_back(child.get());
  const std::size_t to = activateChildren_.size();
  for (std::size_t i = frame.From(); i < to; ++i) {
    if (!go.activeInHierarchy_ || go.destroyed_) return;
    GameObject* child = activateChildren_[i].Get();
    // Checked again for each child, because an earlier callback may have moved it, switched it off
    // or already activated it.
    if (child && child->parent_ == &go && child->activeSelf_ && !child->activeInHierarchy_) Activate(*child);
  }
}

// Top-down: the object's own components hear OnDisable before its children do. The flag is cleared
// first, which also makes an Activate walk still running on this object stop at its next check.
void World::Deactivate(GameObject& go) {
  go.activeInHierarchy_ = false;
  {
    // Plain pointers are enough here, since destroyed components stay in memory until
    // ProcessDestruction.
    WalkFrame<Component*> frame(deactivateComponents_);
    for (auto& c : go.components_) {
      if (c->live_) deactivateComponents_.push_back(c.get());
    }
    const std::size_t to = deactivateComponents_.size();
    for (std::size_t i = frame.From(); i < to; ++i) MakeNotLive(*deactivateComponents_[i]);
  }
  WalkFrame<GameObject*> frame(deactivateChildren_);
  for (auto& child : go.children_) deactivateChildren_.push_back(child.get());
  const std::size_t to = deactivateChildren_.size();
  for (std::size_t i = frame.From(); i < to; ++i) {
    GameObject* child = deactivateChildren_[i];
    if (child->activeInHierarchy_) Deactivate(*child);
  }
}

void World::RefreshActivation(GameObject* root) {
  if (!root) return;
  if (batchDepth_ > 0) {
    // Kept as a handle, so a root destroyed before the batch closes is simply dropped.
    batchRoots_.emplace_back(root);
    return;
  }
  bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_
                                    : (root->scene_ != nullptr && (root->scene_->loaded_ || root->scene_ == &scenes_->KeptScene()));
  // An object needs its own flag, an active parent (or, for a root, a loaded or the kept scene)
  // and a place in a scene.
  bool desired = root->activeSelf_ && parentActive && !root->destroyed_ && root->scene_ != nullptr;
  if (desired) {
    // Also reaches subtrees built inside a batch, whose flags were never set.
    std::function<void(GameObject&)> wake = [&](GameObject& go) {
      if (!go.activeSelf_ || go.destroyed_) return;
      if (!go.activeInHierarchy_) {
        Activate(go);
        return;
      }
      // An active object can still have inactive children to wake. The size is read on each turn,
      // as waking may add more.
      for (std::size_t i = 0; i < go.children_.size(); ++i) wake(*go.children_[i]);
    };
    wake(*root);
  } else if (root->activeInHierarchy_) {
    Deactivate(*root);
  }
}

World::LifecycleBatch::LifecycleBatch(World& world) : world_(world) { world_.batchDepth_++; }

World::LifecycleBatch::~LifecycleBatch() {
  // With two nested batches the inner one takes the depth from 2 to 1 and stops here; only the
  // outer one wakes anything.
  if (--world_.batchDepth_ > 0) return;
  // Moved out first, because callbacks woken below may open and close batches of their own, which
  // fill batchRoots_ again.
  auto roots = std::move(world_.batchRoots_);
  world_.batchRoots_.clear();
  for (auto& h : roots) {
    if (GameObject* go = h.Get()) world_.RefreshActivation(go);
  }
}

// ---------------------------------------------------------------------------------------------
// objects

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
  if (!scene) scene = scenes_->ActiveScene();
  return scene->CreateGameObject(std::move(name));
}

void World::SetSceneRecursive(GameObject& go, Scene* scene) {
  go.scene_ = scene;
  for (auto& child : go.children_) SetSceneRecursive(*child, scene);
}

// Hands over ownership of the object, or returns nullptr if no owner's list holds it. scene_ is
// left as it was, while parent_ is cleared.
std::unique_ptr<GameObject> World::DetachFromOwner(GameObject& go) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (go.parent_) list = &go.parent_->children_;
  else if (go.scene_) list = &go.scene_->roots_;
  if (!list) return nullptr;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &go; });
  if (it == list->end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list->erase(it);
  if (go.parent_) go.parent_->transform_->Invalidate();
  go.parent_ = nullptr;
  return owned;
}

void World::AttachTo(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene, int index) {
  GameObject& ref = *go;
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent) {
    ref.parent_ = parent;
    // A parent's scene takes precedence over the scene argument, which may then be null.
    SetSceneRecursive(ref, parent->scene_);
    list = &parent->children_;
  } else {
    ref.parent_ = nullptr;
    SetSceneRecursive(ref, scene);
    list = &scene->roots_;
  }
  // A negative index or one past the end appends: in a list of 3, index 1 inserts before the
  // second entry and 4 goes last.
  if (index < 0 || index > static_cast<int>(list->size())) list->push_back(std::move(go));
  else list->insert(list->begin() + index, std::move(go));
  ref.transform_->Invalidate();
}

GameObject* World::Adopt(std::unique_ptr<GameObject> tree, Transform* parent, bool worldPositionStays) {
  if (!tree) return nullptr;
  GameObject* root = tree.get();
  if (parent && parent->GetGameObject().destroyed_) parent = nullptr;
  // Read before attaching: without a parent, the local pose is also the world pose that
  // worldPositionStays must keep.
  Vector3 p = root->transform_->LocalPosition();
  Quaternion r = root->transform_->LocalRotation();
  Vector3 s = root->transform_->LocalScale();
  if (parent) AttachTo(std::move(tree), &parent->GetGameObject(), nullptr);
  else AttachTo(std::move(tree), nullptr, scenes_->ActiveScene());
  if (worldPositionStays && parent) {
    root->transform_->SetPosition(p);
    root->transform_->SetRotation(r);
    Vector3 ps = parent->LossyScale();
    // Divides out the parent's scale: 2 under a parent scaled by 4 becomes 0.5. An axis on which
    // the parent's scale is 0 gets 0 instead of a division by zero.
    root->transform_->SetLocalScale({ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0});
  }
  // Last, so Awake and OnEnable see the object in its final place.
  RefreshActivation(root);
  return root;
}

GameObject* World::Adopt(std::unique_ptr<GameObject> tree, Scene& scene) {
  if (!tree) return nullptr;
  GameObject* root = tree.get();
  AttachTo(std::move(tree), nullptr, &scene);
  RefreshActivation(root);
  return root;
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  if (object->scene_ == nullptr && object->parent_ == nullptr) {
    Log::Error("Destroy of an object outside the scenes (a template) is refused: " + object->name_);
    return;
  }
  // 1. marked first, so nothing a notice does can activate it again
  object->Walk([](GameObject& go) { go.destroyed_ = true; });
  // 2. disable notices while everything still exists
  if (object->activeInHierarchy_) Deactivate(*object);
  // 3. handles see it dead, destruction-cancellation tokens fire
  object->Walk([](GameObject& go) {
    go.KillToken();
    for (auto& c : go.components_) {
      c->KillToken();
      if (c->destroySource_) c->destroySource_->Cancel();
    }
  });
  // 4. detach from its parent or scene; freed at the end of the frame
  if (auto owned = DetachFromOwner(*object)) graveyard_.push_back(std::move(owned));
}

void World::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  GameObject& go = *component->owner_;
  if (component == go.transform_) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object: " + go.name_);
    return;
  }
  MakeNotLive(*component);
  component->KillToken();
  if (component->destroySource_) component->destroySource_->Cancel();
  auto it = std::find_if(go.components_.begin(), go.components_.end(), [&](auto& p) { return p.get() == component; });
  // OnDisable may already have destroyed this same component, which then is no longer in the list.
  if (it == go.components_.end()) return;
  componentGraveyard_.push_back(std::move(*it));
  go.components_.erase(it);
}

void World::ProcessDestruction() {
  constexpr int kMaxPasses = 100;
  int pass = 0;
  for (; pass < kMaxPasses && (!graveyard_.empty() || !componentGraveyard_.empty()); ++pass) {
    // An OnDestroy may destroy more things; they land in the emptied graveyards and are handled by
    // the next pass.
    auto components = std::move(componentGraveyard_);
    componentGraveyard_.clear();
    for (auto& c : components) {
      // A component that was never awake gets no OnDestroy either.
      if (c->awake_) Guard("Exception in OnDestroy", [&] { c->OnDestroy(); });
    }
    auto objects = std::move(graveyard_);
    graveyard_.clear();
    for (auto& root : objects) {
      // Parents hear first; every child still exists while its ancestors are told.
      root->Walk([](GameObject& go) {
        for (std::size_t i = 0; i < go.components_.size(); ++i) {
          Component& c = *go.components_[i];
          if (c.awake_) Guard("Exception in OnDestroy", [&] { c.OnDestroy(); });
        }
      });
    }
    // Freed only after all notices of this pass, so a callback can still reach the other objects
    // and components dying with its own.
    components.clear();
    objects.clear();
  }
  if (pass == kMaxPasses && (!graveyard_.empty() || !componentGraveyard_.empty())) {
    Log::Error("World::ProcessDestruction gave up after " + std::to_string(kMaxPasses) +
               " passes: OnDestroy keeps destroying objects; " +
               std::to_string(graveyard_.size() + componentGraveyard_.size()) + " of them wait for the next frame");
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->destroyed_) return;
  GameObject* root = object;
  if (root->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of " + object->name_);
    while (root->parent_) root = root->parent_;
  }
  Scene& kept = scenes_->KeptScene();
  // Nothing to do for a root already kept or one outside the scenes.
  if (root->scene_ == &kept || root->scene_ == nullptr) return;
  auto owned = DetachFromOwner(*root);
  if (!owned) return;
  // Activation is not refreshed, so the move itself sends no disable or enable notices.
  AttachTo(std::move(owned), nullptr, &kept);
}

GameObject* World::Find(const std::string& name) {
  for (Scene* scene : scenes_->LiveScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      GameObject* found = nullptr;
      root->Walk([&](GameObject& go) {
        // The walk does not stop at a match, so the test of found is what keeps the first one.
        if (!found && go.ActiveInHierarchy() && go.Name() == name) found = &go;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

void World::ForEachComponentInLiveScenes(const std::function<void(Component&)>& fn) {
  // Collected before any call, as callbacks may create and destroy objects. Those destroyed along
  // the way are skipped and new ones are not told.
  std::vector<Handle<Component>> all;
  for (Scene* scene : scenes_->LiveScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      root->Walk([&](GameObject& go) {
        for (auto& c : go.components_) {
          // Being awake is enough: components now disabled or on inactive objects are told as
          // well.
          if (c->awake_) all.emplace_back(c.get());
        }
      });
    }
  }
  for (auto& h : all) {
    if (Component* c = h.Get()) fn(*c);
  }
}

// ---------------------------------------------------------------------------------------------
// application signals

void World::SendPause(bool paused) {
  // Stored before the notices, so callbacks already read the new state.
  app_.paused = paused;
  ForEachComponentInLiveScenes([&](Component& c) {
    Guard("Exception in OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  });
}

void World::SendFocus(bool focused) {
  app_.focused = focused;
  ForEachComponentInLiveScenes([&](Component& c) {
    Guard("Exception in OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
  });
  // Listeners of the event hear after all components have.
  app_.focusChanged.Invoke(focused);
}

void World::SendQuit() {
  if (app_.quitting) return;
  ForEachComponentInLiveScenes([&](Component& c) { Guard("Exception in OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
  app_.quittingEvent.Invoke();
  // Raised only after the notices, so they still run with quitting false; a later call returns at
  // the top.
  app_.quitting = true;
  app_.quitRequested = true;
}

void World::SendLowMemory() { app_.lowMemory.Invoke(); }

}  // namespace engine
