// The game's small helpers: shuffles, least elements, descendants, containment, grid indexes and the
// scene singleton, and awaiting a resource load.

#include <gtest/gtest.h>

#include <set>

#include "engine/assets/asset_types.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/core/task.hpp"
#include "engine/core/world.hpp"
#include "puzzle/util/resource_request_extensions.hpp"
#include "tests/engine/support/temp_dir.hpp"
#include "puzzle/util/list_extensions.hpp"
#include "puzzle/util/singleton.hpp"
#include "puzzle/util/transform_extensions.hpp"
#include "puzzle/util/vector_utils.hpp"

namespace {

using Tools::ListExtensions;

// Checks the helpers by their visible results: shuffles against a second generator with the same
// seed, misuse through captured log messages, and the rest on inputs small enough to work out by
// hand. The shared generator, the singleton's state and the content root outlive a single test, so
// a test that depends on one sets it first. Singleton tests do this through their fixture, which
// also resets the state afterwards. The loading test steps its own world to let requests finish.
TEST(ListExtensions, ShuffleDrawsOneNumberPerStepAndKeepsTheElements) {
  ListExtensions::Rng().SetSeed(3);
  std::vector<int> empty, one{7};
  engine::Random probe(3);
  ListExtensions::Shuffle(empty);
  ListExtensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  // No draw happened: the shared generator still matches a fresh one of the same seed.
  EXPECT_EQ(ListExtensions::Rng().NextUInt(), probe.NextUInt());

  // Seeded again because the comparison above has drawn a number from the shared generator.
  ListExtensions::Rng().SetSeed(11);
  engine::Random replay(11);
  std::vector<int> list{0, 1, 2, 3, 4};
  ListExtensions::Shuffle(list);
  std::vector<int> expected{0, 1, 2, 3, 4};
  // Replays the expected draws from the end of the list: n = 5, 4, 3, 2, so four numbers for five
  // elements, each swapping position k (0 to n - 1) with position n - 1. Another order or range of
  // draws would give another list.
  for (int n = 5; n > 1; --n) {
    int k = replay.Range(0, n);
    std::swap(expected[k], expected[n - 1]);
  }
  EXPECT_EQ(list, expected);
  EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 5u);
}

TEST(ListExtensions, MinByTakesTheFirstOfEqualKeysAndReportsMisuse) {
  struct Item {
    int key;
    char tag;
  };
  std::vector<Item> items{{3, 'a'}, {1, 'b'}, {1, 'c'}, {2, 'd'}};
  std::function<int(const Item&)> byKey = [](const Item& i) { return i.key; };
  // b and c share the least key 1, and the earlier one wins.
  EXPECT_EQ(ListExtensions::MinBy(items, byKey).tag, 'b');

  // Opened after the valid call, so the counts below belong to the three misuses, each of which
  // must log its own message once and return a value-initialized Item, whose tag is '\0'.
  engine::ScopedLogCapture capture;
  std::vector<Item> none;
  EXPECT_EQ(ListExtensions::MinBy(none, byKey).tag, '\0');
  // A reference cannot be null, so the missing source goes in as a pointer.
  const std::vector<Item>* missing = nullptr;
  EXPECT_EQ(ListExtensions::MinBy(missing, byKey).tag, '\0');
  // Calling an empty std::function would throw, so it has to be noticed before it is used.
  EXPECT_EQ(ListExtensions::MinBy(items, std::function<int(const Item&)>()).tag, '\0');
  EXPECT_EQ(capture.Count("Sequence contains no elements"), 1);
  EXPECT_EQ(capture.Count("source"), 1);
  EXPECT_EQ(capture.Count("selector"), 1);
}

TEST(ListExtensions, RandomElementsTakeEachElementOnceAtMost) {
  std::vector<int> list{1, 2, 3, 4};
  auto all = ListExtensions::GetRandomElements(list, 10);
  // Multisets ignore the order but count repeats: asking for ten of four must give the four, none
  // twice.
  EXPECT_EQ(std::multiset<int>(all.begin(), all.end()), std::multiset<int>(list.begin(), list.end()));
  auto two = ListExtensions::GetRandomElements(list, 2);
  EXPECT_EQ(two.size(), 2u);
  // The list's values are all different, so unequal values mean two different elements were taken.
  EXPECT_NE(two[0], two[1]);
}

TEST(TransformExtensions, AllChildrenInPreOrderWithoutTheParent) {
  engine::World world;
  engine::GameObject* parent = world.CreateGameObject("parent");
  engine::GameObject* a = engine::GameObject::Create("A", parent->GetTransform());
  engine::GameObject::Create("A1", a->GetTransform());
  engine::GameObject::Create("B", parent->GetTransform());
  std::vector<std::string> names;
  for (auto* t : Tools::TransformExtensions::GetAllChildren(parent->GetTransform())) names.push_back(t->Name());
  // A1 comes before B because a child's own descendants precede its next sibling; going level by
  // level would give A, B, A1.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B"}));
}

TEST(TransformExtensions, ContainmentIncludesTheFaces) {
  // Bounds take a center and a size, so the zone spans -2 to 2. The first box spans 0 to 2 and
  // touches the face; the second reaches 2.01 and sticks out.
  engine::Bounds zone({0, 0, 0}, {4, 4, 0});
  EXPECT_TRUE(Tools::TransformExtensions::ContainBounds(zone, engine::Bounds({1, 1, 0}, {2, 2, 0})));
  EXPECT_FALSE(Tools::TransformExtensions::ContainBounds(zone, engine::Bounds({1.01f, 1, 0}, {2, 2, 0})));
}

TEST(VectorUtils, GridIndexesRoundTrip) {
  engine::Vector2Int grid{3, 5};
  // The grid is 3 wide, and 7 = 2 * 3 + 1, hence column 1, row 2.
  EXPECT_EQ(Tools::VectorUtils::IndexToPosition(grid, 7), (engine::Vector2Int{1, 2}));
  EXPECT_EQ(Tools::VectorUtils::PositionToIndex(grid, {1, 2}), 7);
}

}  // namespace

namespace gametest {
// The namespace is part of the object name and log text expected below, so moving or renaming this
// type changes both.
struct Jukebox : Singleton<Jukebox> {
  int wakes = 0;
  void OnAwake() override { ++wakes; }
};
}  // namespace gametest

namespace {
using gametest::Jukebox;

struct SingletonFixture : ::testing::Test {
  engine::World world;
  SingletonFixture() {
    Singleton<>::ResetQuitting();
    Jukebox::ResetInstance();
  }
  // The body runs before the `world` member is destroyed, so the instance is reset while its world
  // still exists.
  ~SingletonFixture() override {
    Jukebox::ResetInstance();
    Singleton<>::ResetQuitting();
  }
};

TEST_F(SingletonFixture, CreatesOneKeptInstanceWhenNoneExists) {
  engine::ScopedLogCapture capture;
  Jukebox* first = Jukebox::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Jukebox::Instance(), first);
  EXPECT_EQ(first->Name(), "(Singleton)gametest.Jukebox");
  EXPECT_EQ(first->GetGameObject().GetScene(), &world.Scenes().KeptScene());
  EXPECT_EQ(first->wakes, 1);
  EXPECT_EQ(capture.Count("[Singleton<gametest.Jukebox>] An instance is needed in the scene"), 1);
}

TEST_F(SingletonFixture, KeepsTheFirstOfSeveralAndDestroysTheOthers) {
  engine::ScopedLogCapture capture;
  auto* a = world.CreateGameObject("a")->AddComponent<Jukebox>();
  auto* b = world.CreateGameObject("b")->AddComponent<Jukebox>();
  // The raw pointer cannot tell that its object is gone; the handle can, and it is already dead
  // when Instance() returns, without a frame in between.
  engine::Handle<Jukebox> hb(b);
  EXPECT_EQ(Jukebox::Instance(), a);
  EXPECT_FALSE(hb.IsAlive());
  EXPECT_EQ(capture.Count("but 2 were found"), 1);
  EXPECT_EQ(capture.Warnings(), 1);
}

TEST_F(SingletonFixture, YieldsNothingOnceTheApplicationQuits) {
  world.CreateGameObject("a")->AddComponent<Jukebox>();
  world.SendQuit();
  engine::ScopedLogCapture capture;
  // Resets the instance but not the quitting state, so the call below must yield null even though
  // a Jukebox exists in the world.
  Jukebox::ResetInstance();
  EXPECT_EQ(Jukebox::Instance(), nullptr);
  EXPECT_EQ(capture.Count("Instance will not be returned because the application is quitting."), 1);
  EXPECT_EQ(world.FindObjectsOfType<Jukebox>().size(), 1u) << "nothing new was created";
}

}  // namespace

namespace {

// A resource load awaited the three ways: polled, with a completion callback, and by a task. It is
// done on the next frame, never inside the call, and a path without an asset completes with none.
TEST(ResourceRequestExtensions, AResourceLoadCanBeAwaited) {
  engine::World world;
  engine::RegisterAssetTypes();
  enginetest::TempDir dir;
  dir.Write("Texts/note.txt", "a note");
  engine::ResourceStore::Current().SetContentRoot(dir.Path());

  auto awaiter = Tools::ResourceRequestExtensions::GetAwaiter(engine::Resources::LoadAsync<engine::TextAsset>("Texts/note"));
  auto missing = Tools::ResourceRequestExtensions::GetAwaiter(engine::Resources::LoadAsync<engine::TextAsset>("Texts/none"));
  int callbacks = 0;
  awaiter.GetAwaiter().OnCompleted([&] { ++callbacks; });
  std::string awaited = "(not yet)";
  // The lambda captures nothing and takes the awaiter by value, so the coroutine keeps its own
  // copy while suspended. The string behind `out` must outlive the task.
  auto waiter = [](Tools::ResourceRequestAwaiter a, std::string* out) -> engine::Task<void> {
    std::shared_ptr<engine::Asset> asset = co_await a;
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
    *out = text ? std::string(text->Text()) : "(none)";
  };
  engine::Task<void> task = waiter(awaiter, &awaited);
  EXPECT_FALSE(awaiter.IsCompleted());
  EXPECT_EQ(awaiter.GetResult(), nullptr);
  EXPECT_EQ(callbacks, 0);

  world.Step(0.016f);
  ASSERT_TRUE(awaiter.IsCompleted());
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(awaiter.GetResult());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "a note");
  EXPECT_EQ(callbacks, 1);
  // The request is done after the first frame; the task awaiting it is checked only after a
  // second.
  world.Step(0.016f);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(awaited, "a note");

  // Subscribing after completion runs at once; a missing asset completes with none.
  awaiter.OnCompleted([&] { ++callbacks; });
  EXPECT_EQ(callbacks, 2);
  EXPECT_TRUE(missing.IsCompleted());
  EXPECT_EQ(missing.GetResult(), nullptr);
  // The store is shared and outlives this test, so it must not keep pointing at the temporary
  // directory.
  engine::ResourceStore::Current().SetContentRoot("");
}

}  // namespace
