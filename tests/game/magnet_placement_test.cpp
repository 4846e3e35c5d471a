// Magnet placement through the real engine: the road of one touch, where a released part lands (its
// own place, a shared cell, a drop zone, or back in its zone), the timings of the moves, and what a
// touch may do to a part that is still travelling.

#include <gtest/gtest.h>

#include <cmath>

#include "puzzle/Scripts/SlicedGameMode/Core/Systems/check_inside_bounds_system.hpp"
#include "support/picture_test.hpp"

namespace gametest {
namespace {

using engine::Vector3;

bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

class MagnetPlacement : public PictureTest {};

// The road of one touch in magnet mode, step by step, each with what it shows.
TEST_F(MagnetPlacement, TheRoadOfOneTouch) {
  ASSERT_TRUE(Load("ThreeParts"));
  const Vector3 zone{-1.4f, -3.0f, -0.2f};
  ASSERT_TRUE(Near(WorldOf("wall"), zone));
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 0.8f);
  EXPECT_EQ(LayerOf("wall"), LayerId("ZoneCell"));
  EXPECT_EQ(View("wall").AdditionalRenderers()->front()->SortingLayerID(), LayerId("ZoneCell"));

  // Touch-down off-centre on the part: the ray picks it, it is lifted onto "GameCell" (its follower
  // too) and grows to its held scale over 0.25 s.
  const Vector3 grab{zone.x + 0.3f, zone.y - 0.2f, 0};
  Down(grab);
  Step();
  EXPECT_EQ(touch->Selection(), Model("wall").InputMouseOnColliderSystem.Get());
  EXPECT_EQ(LayerOf("wall"), LayerId("GameCell"));
  EXPECT_EQ(View("wall").AdditionalRenderers()->front()->SortingLayerID(), LayerId("GameCell"));
  Step(7);
  EXPECT_GT(ScaleOf("wall"), 0.8f);
  EXPECT_LT(ScaleOf("wall"), 1.0f);
  Step(10);
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 1.0f);
  EXPECT_TRUE(Near(WorldOf("wall"), zone)) << "a touch that does not move does not drag";

  // The first move: the part covers a sixth of the way to the finger, keeping the grab offset and
  // riding half a unit above it.
  const Vector3 finger{0.3f, 0.3f, 0};
  const Vector3 target{finger.x - 0.3f, finger.y + 0.2f + 0.5f, zone.z};
  MoveTo(finger);
  Step();
  Vector3 expected = zone + (target - zone) * (1.0f / 6.0f);
  EXPECT_TRUE(Near(WorldOf("wall"), expected, 2e-3f)) << WorldOf("wall").x << " " << WorldOf("wall").y;
  // Further moves close in and, within 0.1, land exactly on the target.
  for (int i = 0; i < 40; ++i) {
    MoveTo({finger.x + (i % 2) * 0.001f, finger.y, 0});
    Step();
  }
  MoveTo(finger);
  Step();
  EXPECT_TRUE(Near(WorldOf("wall"), target, 2e-3f));
  EXPECT_FALSE(Model("wall").IsCompleted.Value());

  // Release within reach of its place (0, 1, 0): a light tick, the part is locked at once and snaps
  // on over 0.15 s; it becomes completed when it arrives, on "GameCell" at depth order x -0.1.
  int notices = 0;
  Model("wall").IsCompleted.OnValueChanged.Add([&](bool v) { notices += v ? 1 : 0; });
  Up(finger);
  Step();
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_FALSE(touch->Selection());
  EXPECT_FALSE(View("wall").GetComponent<engine::Collider>()) << "a placed part loses its 3D collider";
  EXPECT_FALSE(Model("wall").IsCompleted.Value());
  Step(7);
  EXPECT_FALSE(Model("wall").IsCompleted.Value());
  Step(3);
  EXPECT_TRUE(Model("wall").IsCompleted.Value());
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(Near(LocalOf("wall"), {0, 1.0f, -0.2f}));
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 1.0f);
  EXPECT_EQ(LayerOf("wall"), LayerId("GameCell"));
  EXPECT_FLOAT_EQ(WorldOf("wall").z, 2 * -0.1f);

  // A locked part answers no touch: the ray no longer finds it.
  Down(WorldOf("wall"));
  Step();
  EXPECT_FALSE(touch->Selection());
  Up(WorldOf("wall"));
  Step();
}

}  // namespace
}  // namespace gametest
