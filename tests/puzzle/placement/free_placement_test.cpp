// Free placement (the remote magnet flag off): a release within reach stays where it was dropped and
// completes the part only below 0.7, graded and logged, with the light impact and the put sound; one
// beyond reach flies back; a part is never locked; a grouped part takes its shared cell only when a
// release completes it, and is graded against that cell from then on.

#include <gtest/gtest.h>

#include "puzzle/part/without_magnet_mode_item_controller.hpp"
#include "puzzle/placement/common_items_system.hpp"
#include "shell/sound/sound_manager.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using GameModes::WithoutMagnet::WithoutMagnetModeItemController;

class FreePlacement : public PictureTest {
 public:
  FreePlacement() { RemoteGameSettings(R"("MagnetPuzzleElement": 0)"); }

  WithoutMagnetModeItemController& Free(const std::string& part) {
    auto* c = dynamic_cast<WithoutMagnetModeItemController*>(Triple(part).Controller.get());
    EXPECT_TRUE(c) << part << " has no free-mode controller";
    return *c;
  }
  // Picks the part up and drops it at a local position (its parent's space, as its place is).
  void DropAtLocal(const std::string& part, engine::Vector3 local) {
    engine::Transform* parent = PartTransform(part).Parent();
    DropAt(part, parent ? parent->TransformPoint(local) : local);
  }
  int Puts() { return Played("put"); }
};

TEST_F(FreePlacement, AReleaseIsGradedByItsDistance) {
  struct Case {
    const char* name;
    float reach;
    float distance;
    bool stays;
    bool completed;
    float progress;
  };
  for (const Case& c : {Case{"close", 1.0f, 0.5f, true, true, 1.0f}, Case{"near", 1.0f, 0.85f, true, false, 1.7f},
                        Case{"just beyond the reach", 1.0f, 1.0001f, false, false, 0.0f},
                        Case{"within a longer reach", 1.5f, 1.2f, true, false, 0.0f}}) {
    SCOPED_TRACE(c.name);
    mode = std::make_shared<SlicedModeData>(*engine::Resources::Load<SlicedModeData>("Data/SlicedModeData"));
    mode->_distanceToPlaceCell = c.reach;
    Load("ThreeParts");
    device.ClearRecords();
    const int putsBefore = Puts();
    engine::Vector3 place = Model("wall").EndPosition;
    engine::Vector3 drop{place.x + c.distance, place.y, LocalOf("wall").z};
    DropAtLocal("wall", drop);
    Step(20);
    EXPECT_EQ(Model("wall").IsCompleted.Value(), c.completed);
    if (c.stays) {
      EXPECT_NEAR(LocalOf("wall").x, drop.x, 1e-4f) << "it stays where it was dropped";
      EXPECT_NEAR(Free("wall").Distance(), c.distance, 1e-4f);
      EXPECT_NEAR(Free("wall").Progress(), c.progress, 1e-4f);
      EXPECT_EQ(Vibrations(), 1);
      EXPECT_TRUE(AllVibrationsAreLightImpacts());
      EXPECT_EQ(Puts(), putsBefore + 1);
      std::ostringstream line;
      line << "Progress Element: " << c.progress;
      EXPECT_TRUE(log.Contains(line.str())) << line.str();
    } else {
      EXPECT_NEAR(WorldOf("wall").x, Model("wall").StartPosition.x, 1e-4f) << "it flew back";
      EXPECT_NEAR(WorldOf("wall").y, Model("wall").StartPosition.y, 1e-4f);
      EXPECT_EQ(Vibrations(), 0);
      EXPECT_EQ(Puts(), putsBefore);
    }
    world.Destroy(&picture->GetGameObject());
    Step();
  }
}

// A completed part can be moved again: dropped at 0.9 it loses its completion, and at the build
// every free part stood at local z = minus its sorting order.
TEST_F(FreePlacement, APlacedPartStaysMovableAndStartsAtMinusItsOrder) {
  Load("ThreeParts");
  EXPECT_FLOAT_EQ(LocalOf("wall").z, -2.0f);
  EXPECT_FLOAT_EQ(LocalOf("plankB").z, -6.0f);
  engine::Vector3 place = Model("wall").EndPosition;
  DropAtLocal("wall", {place.x + 0.2f, place.y, LocalOf("wall").z});
  ASSERT_TRUE(Model("wall").IsCompleted.Value());
  Step(20);
  DropAtLocal("wall", {place.x, place.y + 0.9f, LocalOf("wall").z});
  EXPECT_FALSE(Model("wall").IsCompleted.Value());
  EXPECT_NEAR(LocalOf("wall").y, place.y + 0.9f, 1e-4f);
  EXPECT_EQ(LayerOf("wall"), LayerId("GameCell")) << "the part's own layer system switched it when held";
}

// A short release near a shared cell takes nothing: the part stays in its group, and the cell stays
// free for whoever completes on it. A completing release takes its cell, and the part is graded
// against that cell from then on (not against its own home), so no cell is left empty at victory.
TEST_F(FreePlacement, ASharedCellIsTakenOnlyByACompletingRelease) {
  Load("ThreeParts");
  const engine::Vector3 cellA = Model("plankA").EndPosition, cellB = Model("plankB").EndPosition;
  auto& group = *picture->CommonItemsSystem();
  DropAtLocal("plankB", {cellA.x, cellA.y - 0.8f, LocalOf("plankB").z});
  EXPECT_FALSE(Model("plankB").IsCompleted.Value());
  EXPECT_NEAR(Free("plankB").Distance(), 0.8f, 1e-4f) << "graded against the nearest cell, plankA's";
  EXPECT_TRUE(group.Exist(&View("plankB"))) << "a short release takes no cell";
  Step(20);
  DropAtLocal("plankA", {cellB.x, cellB.y, LocalOf("plankA").z});
  EXPECT_TRUE(Model("plankA").IsCompleted.Value());
  EXPECT_FALSE(group.Exist(&View("plankA")));
  Step(20);
  DropAtLocal("plankA", {cellB.x, cellB.y + 0.6f, LocalOf("plankA").z});
  EXPECT_NEAR(Free("plankA").Distance(), 0.6f, 1e-4f) << "graded against the cell it took, not its home";
  EXPECT_TRUE(Model("plankA").IsCompleted.Value());
  Step(20);
  DropAtLocal("plankB", {cellA.x, cellA.y, LocalOf("plankB").z});
  EXPECT_TRUE(Model("plankB").IsCompleted.Value());
  Step(20);
  DropAtLocal("wall", {Model("wall").EndPosition.x, Model("wall").EndPosition.y, LocalOf("wall").z});
  EXPECT_TRUE(picture->IsVictory());
}

}  // namespace
}  // namespace gametest
