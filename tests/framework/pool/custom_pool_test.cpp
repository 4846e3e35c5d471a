/*
 * Exercises a pool of scene objects copied from a prefab, from filling it to replacing it. Init
 * makes the idle copies under the pool's object, Get hands one out, and an item goes back through
 * the Release of its own Poolable component. An item given back to a full pool is destroyed, and a
 * second Init discards the idle items of the first. The fixture builds the template once, and the
 * tests vary the capacity, the maximum and the pool type.
 */
#include "framework/pool/custom_pool.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"
#include "framework/pool/poolable.hpp"

namespace {

using namespace Quelvar::Core::Pool;
using Item = engine::Handle<engine::GameObject>;

// One component that a pool accepts on its template and one that it rejects, since only the first
// is a Poolable.
class PooledThing : public Poolable {};
class NotPoolable : public engine::Component {};

class ThingPool : public CustomPool<ThingPool> {};

// A pool type that takes part in destroying: it records each item before the base destroys it.
class RecordingPool : public CustomPool<RecordingPool> {
 public:
  // The pointer is read before the base call, because the handle is no longer alive once the item
  // is destroyed.
  void OnDestroyPoolObject(Item& poolItem) override {
    destroyed.push_back(poolItem.Get());
    CustomPool<RecordingPool>::OnDestroyPoolObject(poolItem);
  }
  // Addresses kept for comparison only; the objects behind them are gone by the time a test reads
  // the list.
  std::vector<engine::GameObject*> destroyed;
};

class Pools : public ::testing::Test {
 protected:
  // The component types are registered before the template that uses one of them is made.
  Pools() {
    engine::TypeRegistry::RegisterComponent<PooledThing>("FrameworkTestPooledThing");
    engine::TypeRegistry::RegisterComponent<NotPoolable>("FrameworkTestNotPoolable");
    thing = MakeTemplate<PooledThing>("thing");
  }

  // The root is made detached and then owned by the prefab, so a search of the world does not find
  // the template itself, which the test for a failed copy relies on.
  template <class C>
  std::shared_ptr<engine::Prefab> MakeTemplate(const char* name) {
    auto root = engine::GameObject::CreateDetached(world, name);
    root->AddComponent<C>();
    return std::make_shared<engine::Prefab>(std::move(root));
  }

  // Sets the fields but makes no items; those come with Init, or with the first step if the start
  // flag is set.
  ThingPool* MakePool(int capacity = 4, int max = 25) {
    auto* pool = world.CreateGameObject("pool")->AddComponent<ThingPool>();
    pool->_mainObject = thing;
    pool->_defaultCapacity = capacity;
    pool->_maxPoolSize = max;
    return pool;
  }

  // Counts items that still exist, whether active or idle in the pool.
  static int Alive(const std::vector<Item>& items) {
    int n = 0;
    for (const Item& i : items) n += i.IsAlive() ? 1 : 0;
    return n;
  }

  // Destroyed in reverse order: the template goes while its world still exists, and the log
  // capture outlasts both.
  engine::ScopedLogCapture log;
  engine::World world;
  std::shared_ptr<engine::Prefab> thing;
};

TEST_F(Pools, InitFillsThePoolWithInactiveItemsUnderItsObject) {
  ThingPool* pool = MakePool(4);
  pool->Init();
  EXPECT_EQ(pool->Pool()->CountInactive(), 4);
  EXPECT_EQ(pool->GetTransform().ChildCount(), 4);
  for (engine::Transform* child : pool->GetTransform().Children()) EXPECT_FALSE(child->GetGameObject().ActiveSelf());

  // Taking one leaves 3 idle, and its release brings the count back to 4.
  Item taken = pool->Pool()->Get();
  ASSERT_TRUE(taken.IsAlive());
  EXPECT_TRUE(taken->ActiveSelf());
  taken->GetComponent<PooledThing>()->Release();
  EXPECT_FALSE(taken->ActiveSelf());
  EXPECT_EQ(pool->Pool()->CountInactive(), 4);
}

TEST_F(Pools, ItemsGivenBackBeyondTheMaximumAreDestroyed) {
  ThingPool* pool = MakePool(0, 25);
  pool->Init();
  std::vector<Item> items;
  // With capacity 0 the pool starts empty, and nothing is given back during the loop, so all 26
  // items are separate objects. Released in the same order, the first 25 fill the pool and the
  // last finds no room.
  for (int i = 0; i < 26; ++i) items.push_back(pool->Pool()->Get());
  for (Item& i : items) i->GetComponent<PooledThing>()->Release();
  EXPECT_EQ(pool->Pool()->CountInactive(), 25);
  EXPECT_EQ(Alive(items), 25);
  EXPECT_FALSE(items.back().IsAlive());  // the 26th
}

TEST_F(Pools, DestroyingAnItemGoesThroughThePoolTypesOwnHook) {
  auto* pool = world.CreateGameObject("recording")->AddComponent<RecordingPool>();
  pool->_mainObject = thing;
  pool->_defaultCapacity = 0;
  pool->_maxPoolSize = 1;
  pool->Init();
  Item kept = pool->Pool()->Get();
  Item extra = pool->Pool()->Get();
  // Both addresses are taken while the items live, since the handles cannot give them afterwards.
  engine::GameObject* extraObject = extra.Get();
  engine::GameObject* keptObject = kept.Get();
  // This fills the single idle place, so the next release is the one that destroys.
  kept->GetComponent<PooledThing>()->Release();
  extra->GetComponent<PooledThing>()->Release();  // beyond the maximum of 1
  ASSERT_EQ(pool->destroyed.size(), 1u);
  EXPECT_EQ(pool->destroyed[0], extraObject);
  EXPECT_FALSE(extra.IsAlive());
  pool->Init();  // the old pool's idle item goes the same way
  ASSERT_EQ(pool->destroyed.size(), 2u);
  EXPECT_EQ(pool->destroyed[1], keptObject);
  EXPECT_FALSE(kept.IsAlive());
}

TEST_F(Pools, InitAgainDestroysTheOldPoolsItems) {
  ThingPool* pool = MakePool(3);
  pool->Init();
  Item out = pool->Pool()->Get();
  // Three items less the one taken leaves two idle; the taken one is skipped because Init does not
  // destroy it.
  std::vector<Item> oldIdle;
  for (engine::Transform* child : pool->GetTransform().Children()) {
    if (&child->GetGameObject() != out.Get()) oldIdle.emplace_back(&child->GetGameObject());
  }
  ASSERT_EQ(oldIdle.size(), 2u);
  // Holding the old pool keeps its address in use, so the inequality below cannot fail through a
  // reused address.
  std::shared_ptr<ScenePool> oldPool = pool->Pool();
  pool->Init();
  EXPECT_EQ(Alive(oldIdle), 0);
  EXPECT_NE(pool->Pool(), oldPool);
  EXPECT_EQ(pool->Pool()->CountInactive(), 3);
  // An item taken from the old pool does not join the new one when given back.
  ASSERT_TRUE(out.IsAlive());
  // The test drops its own reference first, so the release cannot depend on it to keep the old
  // pool alive.
  oldPool.reset();
  out->GetComponent<PooledThing>()->Release();
  EXPECT_FALSE(out.IsAlive());
  EXPECT_EQ(pool->Pool()->CountInactive(), 3);
  world.Step(0.016f);
  EXPECT_EQ(pool->GetTransform().ChildCount(), 3);
}

TEST_F(Pools, ATemplateWithoutPoolableFailsAndLeavesNoCopy) {
  ThingPool* pool = MakePool(0);
  pool->_mainObject = MakeTemplate<NotPoolable>("plain");
  // Sets up the pool with capacity 0, so the first copy is attempted by the direct call below,
  // where the exception can be caught.
  pool->InitPool();
  EXPECT_THROW(pool->CreatePooledItem(), std::runtime_error);
  world.Step(0.016f);
  EXPECT_EQ(world.FindObjectOfType<NotPoolable>(true), nullptr);
}

TEST_F(Pools, InstanceFindsOrMakesTheOnePoolOfItsType) {
  ThingPool* made = ThingPool::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "ThingPool");
  EXPECT_EQ(ThingPool::Instance(), made);
  // Held by a handle because this pool destroys itself while being added, which would leave a raw
  // pointer dangling.
  engine::Handle<ThingPool> second(world.CreateGameObject("another")->AddComponent<ThingPool>());
  EXPECT_FALSE(second.IsAlive());  // destroyed itself when it woke
  EXPECT_EQ(ThingPool::Instance(), made);
}

TEST_F(Pools, InitRunsAtStartWhenAsked) {
  ThingPool* pool = MakePool(2);
  // Set before the first step, which is when the pool starts: no children until then, two after
  // it.
  pool->_initPoolInStart = true;
  EXPECT_EQ(pool->GetTransform().ChildCount(), 0);
  world.Step(0.016f);
  EXPECT_EQ(pool->GetTransform().ChildCount(), 2);
}

}  // namespace
