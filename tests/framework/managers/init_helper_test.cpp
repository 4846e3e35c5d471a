// The start-up managers from the shipped "AppManager" asset: the 60 fps target, the managers of its
// list started in order, the low-memory answer, and a missing asset that starts nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/data_layer.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "framework/framework_types.hpp"
#include "framework/managers/app_manager.hpp"
#include "framework/managers/init_helper.hpp"

namespace {

using Quelvar::Core::AppManager;
using Quelvar::Core::InitHelper;

// Sets up a world over the project's content folder, so the start-up code loads its assets as it
// would in the application.
class StartupManagers : public ::testing::Test {
 protected:
  StartupManagers() {
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    engine::InstallDataLayer(world, engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
  }
  // Both members are built before the constructor body runs, so the world already exists when the
  // data layer is installed into it.
  engine::World world;
  engine::ScopedLogCapture log;
};

// Checks the asset's contents first, then the effect of running it, so a null or missing manager
// shows up apart from a start-up failure.
TEST_F(StartupManagers, TheShippedAppManagerSetsSixtyFpsAndStartsItsList) {
  auto asset = engine::Resources::Load<AppManager>("AppManager");
  ASSERT_NE(asset, nullptr);
  ASSERT_NE(asset->managersConfig, nullptr);
  EXPECT_EQ(asset->managersConfig->managers.size(), 6u);
  for (const auto& manager : asset->managersConfig->managers) EXPECT_NE(manager, nullptr);

  // Starts from 30, so that the 60 read below can only come from the start-up run.
  engine::Application::SetTargetFrameRate(30);
  // Emptied first, so that Run starts just what Register adds.
  world.Startup().Clear();
  InitHelper::Register(world.Startup());
  world.Startup().Run(engine::StartupMoment::AfterSceneLoad);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(StartupManagers, LowMemoryReleasesWhatNothingUses) {
  InitHelper::Init();
  InitHelper::Init();  // a second start answers the signal once, not twice
  auto unused = engine::Resources::Load<AppManager>("AppManager");
  // Counted while the test still holds the asset, which gives the later, smaller count something
  // to be compared with.
  const int keptBefore = engine::ResourceStore::Current().KeptCount();
  ASSERT_GT(keptBefore, 0);
  // The test's own reference has to go before the signal, or the asset would still be in use.
  unused.reset();
  world.SendLowMemory();
  world.Step(1.0f / 60.0f);
  EXPECT_LT(engine::ResourceStore::Current().KeptCount(), keptBefore);
  EXPECT_EQ(engine::Application::LowMemory().Count(), 1);
}

TEST_F(StartupManagers, WithoutTheAssetNothingStartsAndNothingIsSaid) {
  // Under this content root the asset is not found, so the rate stays at the 30 set next.
  engine::ResourceStore::Current().SetContentRoot(std::string(PUZZLE_SOURCE_DIR) + "/content/native");
  engine::Application::SetTargetFrameRate(30);
  InitHelper::Init();
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
