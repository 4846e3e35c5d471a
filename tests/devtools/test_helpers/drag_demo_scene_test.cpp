// The shipped drag scene (content/resources/Scenes/DragDemo.scene) loaded as a game scene and played
// by a finger: the piece follows from where it was grabbed, and on the release the controller logs
// the bounds of the piece and of the zone.

#include <gtest/gtest.h>

#include <memory>

#include "devtools/devtools_types.hpp"
#include "devtools/test_helpers/drag_driver.hpp"
#include "devtools/test_helpers/test_drag_object.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/shell_types.hpp"

namespace {

TEST(DragDemoScene, APieceDraggedIntoTheZoneLogsBothBounds) {
  engine::RegisterEngineTypes();
  RegisterPuzzleTypes();
  // The shipped content's project context holds the game's installers.
  RegisterShellTypes();
  Quelvar::Core::GameDebug::RegisterDevtoolsTypes();
  engine::WorldOptions options;
  options.firstScene = "DragDemo";
  engine::World world(options);
  engine::InstallDataLayer(world, {PUZZLE_SOURCE_DIR "/content/resources"});
  engine::ScopedLogCapture log;
  world.Boot();
  auto* piece = world.FindObjectOfType<GameModes::Test::TestDragObject>();
  ASSERT_TRUE(piece);
  devtools::DragDriver finger(world);
  // Grabbed off-centre, dropped with its centre on the zone's.
  ASSERT_TRUE(finger.PressWorld(piece->GetTransform().Position() + engine::Vector3{0.3f, -0.2f, 0}));
  devtools::DragResult dropped = finger.DragTo(&piece->GetGameObject(), {0, 2, 0});
  ASSERT_TRUE(dropped.Ok()) << dropped.failure;
  EXPECT_TRUE(log.Contains("(0.00, 2.00, -1.00) (-0.50, 1.50, -1.10) (0.50, 2.50, -0.90)"));
  EXPECT_TRUE(log.Contains("(0.00, 2.00, 0.00) (-1.25, 0.75, -0.10) (1.25, 3.25, 0.10)"));
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
