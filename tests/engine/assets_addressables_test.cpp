// Loads by address: asynchronous (done on a later frame), typed, shared, counted releases, and
// failures that fault the task with a clear error.

#include <gtest/gtest.h>

#include "engine/assets/addressables.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/resources.hpp"
#include "support/data_test.hpp"

using namespace engine;
using enginetest::LevelData;
using enginetest::Tuning;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class AddressablesTest : public enginetest::DataTest {
 protected:
  template <class T>
  std::shared_ptr<T> Await(Task<std::shared_ptr<T>>& task) {
    // The limit of three frames turns a load that never finishes into a failed expectation instead
    // of an endless loop.
    for (int i = 0; i < 3 && !task.IsCompleted(); ++i) world.Step(kDt);
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    // Reading the result of a faulted task would throw, so a failure gives null and callers must
    // check for it.
    return task.Status() == TaskStatus::Succeeded ? task.GetResult() : nullptr;
  }
  template <class T>
  std::string FailureOf(Task<std::shared_ptr<T>>& task) {
    for (int i = 0; i < 3 && !task.IsCompleted(); ++i) world.Step(kDt);
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    try {
      // Reading the result rethrows the load error. The fallback texts match no expected message,
      // so a wrong exception type or a missing failure shows up in the caller's check.
      task.GetResult();
    } catch (const AssetLoadError& e) {
      return e.what();
    } catch (...) {
      return "not an AssetLoadError";
    }
    return "no failure";
  }
};

TEST_F(AddressablesTest, LoadCompletesOnALaterFrameWithTheTypedAsset) {
  // This load goes through the resource store, so it adds nothing to the addressable counts; it
  // only supplies the reference used as the address.
  auto tuning = Resources::Load<Tuning>("Data/Tuning");
  ASSERT_TRUE(tuning);
  auto task = Addressables::LoadAssetAsync<LevelData>(tuning->levels[0]);
  EXPECT_FALSE(task.IsCompleted());
  // A pending request does not count as loaded; the asset appears with the next step.
  EXPECT_FALSE(Addressables::IsLoaded("Levels/Level_001"));
  world.Step(kDt);
  ASSERT_TRUE(task.IsCompleted());
  std::shared_ptr<LevelData> level = task.GetResult();
  ASSERT_TRUE(level && level->picture);
  EXPECT_EQ(level->AssetName(), "Level_001");
  EXPECT_EQ(level->picture->Root().Name(), "Picture");
  EXPECT_TRUE(Addressables::IsLoaded("Levels/Level_001"));
  EXPECT_EQ(Addressables::ReferenceCount("Levels/Level_001"), 1);
}

TEST_F(AddressablesTest, AnAssetReleasedByOneHolderStaysLoadedForTheOther) {
  auto first = Addressables::LoadAssetAsync<LevelData>("Levels/Level_001");
  // Both requests are pending before any frame runs, and still end in one shared asset with a
  // count of two.
  auto second = Addressables::LoadAssetAsync<LevelData>("Levels/Level_001");
  std::shared_ptr<LevelData> a = Await(first);
  std::shared_ptr<LevelData> b = Await(second);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);  // one asset: identity compares equal
  EXPECT_EQ(Addressables::ReferenceCount("Levels/Level_001"), 2);
  // Watches the asset's lifetime without extending it.
  std::weak_ptr<LevelData> watch = a;

  // The count goes from 2 to 1 here, back to 2 with the third load, and to 0 with the two releases
  // after it.
  Addressables::Release(a);
  EXPECT_TRUE(Addressables::IsLoaded("Levels/Level_001"));
  auto third = Addressables::LoadAssetAsync<LevelData>("Levels/Level_001");
  EXPECT_EQ(Await(third), b);
  Addressables::Release(b);
  Addressables::Release(b);
  EXPECT_FALSE(Addressables::IsLoaded("Levels/Level_001"));
  // Releasing gives up only the loader's hold, so the test's own pointers must go too. The three
  // tasks are still in scope, so they may not keep the asset alive either.
  a.reset();
  b.reset();
  EXPECT_TRUE(watch.expired());  // the last release let it go
  EXPECT_EQ(log.Warnings(), 0);

  // A new load after the last release is a fresh asset, kept apart from the resource store's.
  auto again = Addressables::LoadAssetAsync<LevelData>("Levels/Level_001");
  auto fresh = Await(again);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, Resources::Load<LevelData>("Levels/Level_001"));
}

TEST_F(AddressablesTest, ReleasingWhatIsNotLoadedIsAWarning) {
  Addressables::Release(AssetReference("Levels/Level_002"));
  auto direct = Resources::Load<LevelData>("Levels/Level_002");
  // The asset is in memory, but it came from the resource store and was never counted here, so its
  // release warns just like that of an address never loaded.
  Addressables::Release(direct);
  EXPECT_EQ(log.Warnings(), 2) << LogText();
}

struct FailedLoad {
  // Becomes part of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  const char* address;
  const char* expected;
};

class FailedLoadTable : public AddressablesTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTable, FaultsTheTask) {
  auto task = Addressables::LoadAssetAsync<LevelData>(GetParam().address);
  std::string failure = FailureOf(task);
  EXPECT_NE(failure.find(GetParam().expected), std::string::npos) << failure;
  // A failed load leaves no entry behind, even where the asset exists but has the wrong type.
  EXPECT_FALSE(Addressables::IsLoaded(GetParam().address));
}

const FailedLoad kFailedLoads[] = {
    {"Unknown", "Levels/Level_999", "no asset 'Levels/Level_999'"},
    {"WrongType", "Data/Tuning", "asset 'Data/Tuning' is a Tuning, not a LevelData"},
    {"LeavesTheRoot", "../Levels/Level_001", "'..' may not leave the content root"},
    {"Absolute", "/Levels/Level_001", "absolute paths are not allowed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FailedLoadTable, ::testing::ValuesIn(kFailedLoads), [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddressablesTest, AWaitingTaskGetsTheAsset) {
  std::shared_ptr<LevelData> got;
  // The captures live in the lambda object and not in the coroutine, so `user` has to outlive the
  // task.
  auto user = [&]() -> Task<void> {
    got = co_await Addressables::LoadAssetAsync<LevelData>(AssetReference("Levels/Level_002"));
  };
  Task<void> t = user();
  // Two steps leave room for the load to finish in one frame and the waiting coroutine to resume
  // in the next.
  world.Step(kDt);
  world.Step(kDt);
  ASSERT_TRUE(t.IsCompleted());
  ASSERT_TRUE(got);
  // This level has no picture; an empty reference inside an asset does not make its load fail.
  EXPECT_FALSE(got->picture);
}

}  // namespace
