// The life-cycle order of components, as the game relies on it: wake on first activation, enable and
// disable with the active flag, start before the first update, destroy notices at the end of the
// frame while children still exist, and nothing after destruction.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "support/recorder.hpp"

using engine::GameObject;
using engine::World;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct LifeCycleCase {
  const char* name;
  // Builds objects (recording into the journal) and acts on the world; returns nothing.
  std::function<void(World&, Journal&)> run;
  std::vector<std::string> expected;
};

Recorder* MakeRecorded(World& w, Journal& j, const std::string& name, engine::Transform* parent = nullptr,
                       bool active = true) {
  GameObject* go;
  if (parent) {
    go = GameObject::Create(name, *parent);
  } else {
    go = w.CreateGameObject(name);
  }
  if (!active) go->SetActive(false);
  return go->AddComponent<Recorder>(&j);
}

class LifeCycleTable : public ::testing::TestWithParam<LifeCycleCase> {};

TEST_P(LifeCycleTable, CallsArriveInOrder) {
  Journal journal;  // outlives the world, whose teardown still notifies
  World world;
  world.TimeData().fixedDeltaTime = 0.0f;  // keep FixedUpdate out of these tables
  GetParam().run(world, journal);
  EXPECT_EQ(journal, GetParam().expected);
}

const LifeCycleCase kCases[] = {
    {"CreatedActive",
     [](World& w, Journal& j) {
       MakeRecorded(w, j, "a");
       j.push_back("--frame");
       w.Step(kDt);
     },
     {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.LateUpdate"}},
    {"CreatedInactiveWakesAtFirstActivation",
     [](World& w, Journal& j) {
       auto* r = MakeRecorded(w, j, "a", nullptr, true);
       // A component added to an inactive object sleeps until the object is activated.
       r->GetGameObject().SetActive(false);
       GameObject* b = w.CreateGameObject("b");
       b->SetActive(false);
       auto* rb = b->AddComponent<Recorder>();
       rb->journal = &j;
       w.Step(kDt);
       j.push_back("--activate");
       b->SetActive(true);
       w.Step(kDt);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "--activate", "b.Awake", "b.OnEnable", "b.Start", "b.Update",
      "b.LateUpdate"}},
    {"DeactivateAndReactivateDoesNotWakeOrStartAgain",
     [](World& w, Journal& j) {
       auto* r = MakeRecorded(w, j, "a");
       r->recordFrames = false;
       w.Step(kDt);
       r->GetGameObject().SetActive(false);
       w.Step(kDt);
       r->GetGameObject().SetActive(true);
       w.Step(kDt);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}},
    {"ParentDeactivationReachesChildren",
     [](World& w, Journal& j) {
       auto* p = MakeRecorded(w, j, "p");
       auto* c = MakeRecorded(w, j, "c", &p->GetTransform());
       p->recordFrames = c->recordFrames = false;
       w.Step(kDt);
       p->GetGameObject().SetActive(false);
       w.Step(kDt);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.OnDisable", "c.OnDisable"}},
    {"DisabledComponentWakesButDoesNotEnable",
     [](World& w, Journal& j) {
       GameObject* go = w.CreateGameObject("a");
       go->SetActive(false);
       auto* r = go->AddComponent<Recorder>();
       r->journal = &j;
       r->SetEnabled(false);
       go->SetActive(true);
       w.Step(kDt);
       j.push_back("--enable");
       r->SetEnabled(true);
       w.Step(kDt);
     },
     {"a.Awake", "--enable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
    {"DestroyParentNotifiesParentFirstWhileChildrenExist",
     [](World& w, Journal& j) {
       auto* p = MakeRecorded(w, j, "p");
       auto* c = MakeRecorded(w, j, "c", &p->GetTransform());
       p->recordFrames = c->recordFrames = false;
       w.Step(kDt);
       j.push_back("--destroy");
       w.Destroy(&p->GetGameObject());
       j.push_back("--end of frame");
       w.Step(kDt);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "--destroy", "p.OnDisable",
      "c.OnDisable", "--end of frame", "p.OnDestroy", "c.OnDestroy"}},
    {"DestroyDuringUpdateStopsAtOnce",
     [](World& w, Journal& j) {
       auto* a = MakeRecorded(w, j, "a");
       auto* b = MakeRecorded(w, j, "b");
       a->recordFrames = false;
       b->recordFrames = true;
       // a destroys b in its first Update: b gets no Update or LateUpdate in that frame.
       engine::Handle<GameObject> target(&b->GetGameObject());
       a->onUpdate = [target, &w](Recorder&) {
         if (auto* t = target.Get()) w.Destroy(t);
       };
       w.Step(kDt);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "b.OnDisable", "b.OnDestroy"}},
    {"NeverWokenObjectGetsNoDestroyNotice",
     [](World& w, Journal& j) {
       auto* r = MakeRecorded(w, j, "a", nullptr, true);
       GameObject* b = w.CreateGameObject("b");
       b->SetActive(false);
       auto* rb = b->AddComponent<Recorder>();
       rb->journal = &j;
       r->recordFrames = false;
       w.Destroy(b);
       w.Step(kDt);
     },
     {"a.Awake", "a.OnEnable", "a.Start"}},
    // A callback in the middle of an object's components activates (then deactivates) another tree:
    // that walk runs whole at once, and the first one goes on with the rest of the object's
    // components and its children.
    {"AWalkStartedByACallbackRunsWholeAndTheOuterWalkGoesOn",
     [](World& w, Journal& j) {
       auto* a = MakeRecorded(w, j, "a", nullptr, false);
       auto* a1 = MakeRecorded(w, j, "a1", &a->GetTransform());
       a1->GetGameObject().AddComponent<Recorder>(&j, "a1b");
       MakeRecorded(w, j, "a1x", &a1->GetTransform());
       MakeRecorded(w, j, "a1y", &a1->GetTransform());
       MakeRecorded(w, j, "a2", &a->GetTransform());
       auto* b = MakeRecorded(w, j, "b", nullptr, false);
       MakeRecorded(w, j, "b1", &b->GetTransform());
       for (Recorder* r : a->GetGameObject().GetComponentsInChildren<Recorder>(true)) r->recordFrames = false;
       for (Recorder* r : b->GetGameObject().GetComponentsInChildren<Recorder>(true)) r->recordFrames = false;
       engine::Handle<GameObject> other(&b->GetGameObject());
       a1->onAwake = [other](Recorder&) { other->SetActive(true); };
       a1->onDisable = [other](Recorder&) { other->SetActive(false); };
       a->GetGameObject().SetActive(true);
       j.push_back("--off");
       a->GetGameObject().SetActive(false);
     },
     {"a.Awake", "a.OnEnable", "a1.Awake", "b.Awake", "b.OnEnable", "b1.Awake", "b1.OnEnable", "a1.OnEnable",
      "a1b.Awake", "a1b.OnEnable", "a1x.Awake", "a1x.OnEnable", "a1y.Awake", "a1y.OnEnable", "a2.Awake", "a2.OnEnable",
      "--off", "a.OnDisable", "a1.OnDisable", "b.OnDisable", "b1.OnDisable", "a1b.OnDisable", "a1x.OnDisable",
      "a1y.OnDisable", "a2.OnDisable"}},
    {"ApplicationNoticesReachInactiveComponentsToo",
     [](World& w, Journal& j) {
       auto* a = MakeRecorded(w, j, "a");
       a->recordFrames = false;
       w.Step(kDt);
       a->GetGameObject().SetActive(false);
       w.SendPause(true);
       w.SendFocus(false);
       w.SendQuit();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.Pause(true)", "a.Focus(false)", "a.Quit"}},
};

INSTANTIATE_TEST_SUITE_P(Orders, LifeCycleTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LifeCycle, ComponentAddedDuringAwakeWakesAtOnce) {
  // A component added inside another's Awake wakes at once, as the object is active.
  Journal journal;
  World world;
  GameObject* go = world.CreateGameObject("a");
  go->SetActive(false);
  auto* first = go->AddComponent<Recorder>();
  first->journal = &journal;
  first->tag = "first";
  first->onAwake = [&](Recorder& self) { self.GetGameObject().AddComponent<Recorder>(&journal, "second"); };
  go->SetActive(true);
  EXPECT_EQ(journal, (Journal{"first.Awake", "second.Awake", "second.OnEnable", "first.OnEnable"}));
}

TEST(LifeCycle, DestroyedObjectIsDetachedAtOnceAndFreedAtEndOfFrame) {
  World world;
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  engine::Handle<GameObject> handle(child);
  world.Destroy(child);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
  EXPECT_EQ(parent->GetTransform().Find("child"), nullptr);
  // Activation is ignored once destroyed.
  child->SetActive(false);
  child->SetActive(true);
  EXPECT_FALSE(child->ActiveInHierarchy());
  world.Step(kDt);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST(LifeCycle, DestroyingAComponentRemovesItAtOnce) {
  Journal journal;
  World world;
  auto* r = MakeRecorded(world, journal, "a");
  r->recordFrames = false;
  world.Step(kDt);
  GameObject& go = r->GetGameObject();
  world.Destroy(r);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  world.Step(kDt);
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_TRUE(go.IsAlive());
}

TEST(LifeCycle, TemplatesOutsideScenesAreNeverWoken) {
  Journal journal;
  World world;
  auto tree = GameObject::CreateDetached(world, "template");
  auto* r = tree->AddComponent<Recorder>();
  r->journal = &journal;
  world.StepFrames(3, kDt);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(tree->ActiveInHierarchy());
  // Putting the tree into a scene wakes it.
  world.Adopt(std::move(tree), nullptr);
  EXPECT_EQ(journal, (Journal{"template.Awake", "template.OnEnable"}));
}

TEST(LifeCycle, BatchDefersWakingUntilTheTreeIsComplete) {
  Journal journal;
  World world;
  GameObject* root = nullptr;
  {
    World::LifecycleBatch batch(world);
    root = world.CreateGameObject("root");
    auto* r = root->AddComponent<Recorder>();
    r->journal = &journal;
    GameObject* child = GameObject::Create("child", root->GetTransform());
    auto* rc = child->AddComponent<Recorder>();
    rc->journal = &journal;
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST(LifeCycle, ComponentEnabledDuringUpdateStartsNextFrame) {
  Journal journal;
  World world;
  world.TimeData().fixedDeltaTime = 0.0f;
  auto* a = MakeRecorded(world, journal, "a");
  a->recordFrames = false;
  Recorder* late = nullptr;
  a->onUpdate = [&](Recorder& self) {
    if (late) return;
    late = self.GetGameObject().AddComponent<Recorder>(&journal, "late");
  };
  world.Step(kDt);
  journal.push_back("--frame 2");
  world.Step(kDt);
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "late.Awake", "late.OnEnable", "--frame 2",
                              "late.Start", "late.Update", "late.LateUpdate"}));
}

// Components of classes that override some of the update phases, some through a base class of
// their own: each gets exactly the phases it overrides, every frame, also after being disabled and
// enabled again, and beside neighbours that override nothing.
struct PhaseCounts {
  int fixed = 0, update = 0, late = 0;
  bool operator==(const PhaseCounts&) const = default;
};
struct CountsUpdate : engine::Component {
  PhaseCounts n;
  void Update() override { ++n.update; }
};
struct CountsLateOnly : engine::Component {
  PhaseCounts n;
  void LateUpdate() override { ++n.late; }
};
struct CountsFixedAndLate : engine::Component {
  PhaseCounts n;
  void FixedUpdate() override { ++n.fixed; }
  void LateUpdate() override { ++n.late; }
};
struct InheritsUpdate : CountsUpdate {};
struct OverridesNothing : engine::Component {};

template <class T>
PhaseCounts CountsOf(engine::Component* c) {
  return static_cast<T*>(c)->n;
}

TEST(LifeCycle, OnlyTheUpdatePhasesAComponentOverridesAreCalledAndNoneIsLost) {
  World world;
  world.TimeData().fixedDeltaTime = kDt;  // one fixed step per frame
  GameObject* go = world.CreateGameObject("go");
  go->AddComponent<OverridesNothing>();
  engine::Component* update = go->AddComponent<CountsUpdate>();
  engine::Component* late = go->AddComponent<CountsLateOnly>();
  go->AddComponent<OverridesNothing>();
  engine::Component* fixedLate = world.CreateGameObject("other")->AddComponent<CountsFixedAndLate>();
  engine::Component* inherited = go->AddComponent<InheritsUpdate>();
  world.Step(kDt);
  world.Step(kDt);
  update->SetEnabled(false);
  late->GetGameObject().SetActive(false);
  world.Step(kDt);  // go's components are asleep this frame
  update->SetEnabled(true);
  go->SetActive(true);
  world.Step(kDt);
  EXPECT_EQ(CountsOf<CountsUpdate>(update), (PhaseCounts{0, 3, 0}));
  EXPECT_EQ(CountsOf<CountsLateOnly>(late), (PhaseCounts{0, 0, 3}));
  EXPECT_EQ(CountsOf<InheritsUpdate>(inherited), (PhaseCounts{0, 3, 0}));
  EXPECT_EQ(CountsOf<CountsFixedAndLate>(fixedLate), (PhaseCounts{4, 0, 4}));
  EXPECT_EQ(world.LiveComponentCount(), 8) << "six components and two transforms, all live again";
}

// A Start that enables a new component, whose Start enables another, and so on: the chain is longer
// than the passes of a start phase, so the bound is hit and named; the rest start in the next phase.
struct ChainStart : engine::Component {
  int* started = nullptr;
  int left = 0;
  void Start() override {
    ++*started;
    if (left > 0) {
      auto* next = GetGameObject().AddComponent<ChainStart>();
      next->started = started;
      next->left = left - 1;
    }
  }
};

TEST(LifeCycle, AStartChainLongerThanTheBoundIsLoggedAndFinishesLater) {
  engine::ScopedLogCapture log;
  World world;
  world.TimeData().fixedDeltaTime = 0.0f;
  int started = 0;
  auto* first = world.CreateGameObject("chain")->AddComponent<ChainStart>();
  first->started = &started;
  first->left = 249;
  world.Step(kDt);  // a frame runs pending starts twice: before the fixed steps and before the update
  EXPECT_EQ(log.Count("World::RunStarts gave up after 100 passes"), 2);
  EXPECT_EQ(started, 200);
  world.Step(kDt);
  EXPECT_EQ(started, 250) << "the rest start in the next frame";
  EXPECT_EQ(log.Count("gave up"), 2);
}

// An OnDestroy that destroys the next object of a chain, each in a new pass.
struct ChainDestroy : engine::Component {
  int* destroyed = nullptr;
  GameObject* next = nullptr;
  void OnDestroy() override {
    ++*destroyed;
    if (next) GetWorld().Destroy(next);
  }
};

TEST(LifeCycle, ADestructionChainLongerThanTheBoundIsLoggedAndFinishesLater) {
  engine::ScopedLogCapture log;
  World world;
  int destroyed = 0;
  std::vector<GameObject*> chain;
  for (int i = 0; i < 150; ++i) chain.push_back(world.CreateGameObject("link"));
  for (int i = 0; i < 150; ++i) {
    auto* c = chain[static_cast<std::size_t>(i)]->AddComponent<ChainDestroy>();
    c->destroyed = &destroyed;
    c->next = i + 1 < 150 ? chain[static_cast<std::size_t>(i) + 1] : nullptr;
  }
  world.Step(kDt);
  world.Destroy(chain[0]);
  world.Step(kDt);
  EXPECT_EQ(log.Count("World::ProcessDestruction gave up after 100 passes"), 1);
  EXPECT_EQ(destroyed, 100);
  world.Step(kDt);
  EXPECT_EQ(destroyed, 150) << "the rest are told and freed in the next frame";
  EXPECT_EQ(log.Count("gave up"), 1);
}

}  // namespace
