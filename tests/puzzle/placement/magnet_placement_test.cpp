// Magnet placement through the real engine: the road of one touch, where a released part lands (its
// own place, a shared cell, a drop zone, or back in its zone), the timings of the moves, and what a
// touch may do to a part that is still travelling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>


#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "puzzle/placement/check_distance_system.hpp"
#include "puzzle/placement/check_inside_bounds_system.hpp"
#include "puzzle/placement/placeable_zone.hpp"
#include "tests/puzzle/support/picture_test.hpp"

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
  Expect(drag.PressWorld(grab));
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
  Expect(drag.MoveToWorld(finger, 1));
  Vector3 expected = zone + (target - zone) * (1.0f / 6.0f);
  EXPECT_TRUE(Near(WorldOf("wall"), expected, 2e-3f)) << WorldOf("wall").x << " " << WorldOf("wall").y;
  // Further moves close in and, within 0.1, land exactly on the target.
  for (int i = 0; i < 40; ++i) {
    Expect(drag.MoveToWorld({finger.x + (i % 2) * 0.001f, finger.y, 0}, 1));
  }
  Expect(drag.MoveToWorld(finger, 1));
  EXPECT_TRUE(Near(WorldOf("wall"), target, 2e-3f));
  EXPECT_FALSE(Model("wall").IsCompleted.Value());

  // Release within reach of its place (0, 1, 0): a light tick, the part is locked at once and snaps
  // on over 0.15 s; it becomes completed when it arrives, on "GameCell" at depth order x -0.1.
  int notices = 0;
  Model("wall").IsCompleted.OnValueChanged.Add([&](bool v) { notices += v ? 1 : 0; });
  Expect(drag.Release());
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_FALSE(touch->Selection());
  EXPECT_FALSE(View("wall").GetComponent<engine::Collider>()) << "a placed part loses its 3D collider";
  EXPECT_EQ(Model("wall").InputMouseOnColliderSystem->MouseDownEvent.Count(), 0) << "and its handlers";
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
  Expect(drag.PressWorld(WorldOf("wall")));
  EXPECT_FALSE(touch->Selection());
  Expect(drag.Release());
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// Where a release lands, for each of the four judges. Releases are made with the part held at its
// full held scale and carried to the release point (a drag keeps the part's depth, so a release at
// another depth starts from a part lying at that depth).
struct Landing {
  const char* name;
  const char* level;
  const char* part;
  Vector3 release;  // world position of the part when the finger lifts
  bool placed;
  Vector3 landed;   // world x and y where it comes to rest (placed or back in its zone)
};

class PlacementTable : public MagnetPlacement, public ::testing::WithParamInterface<Landing> {};

TEST_P(PlacementTable, LandsWhereTheJudgeSays) {
  const Landing& c = GetParam();
  ASSERT_TRUE(Load(c.level));
  const Vector3 lying = WorldOf(c.part);
  PartTransform(c.part).SetPosition({lying.x, lying.y, c.release.z});
  Pick(c.part);
  Step(20);
  ASSERT_FLOAT_EQ(ScaleOf(c.part), Model(c.part).MovingScale);
  DropAt(c.part, c.release);
  EXPECT_EQ(Vibrations(), c.placed ? 1 : 0);
  Step(20);
  EXPECT_EQ(Model(c.part).IsCompleted.Value(), c.placed);
  Vector3 at = WorldOf(c.part);
  EXPECT_NEAR(at.x, c.landed.x, 1e-4f);
  EXPECT_NEAR(at.y, c.landed.y, 1e-4f);
  EXPECT_FLOAT_EQ(ScaleOf(c.part), c.placed ? Model(c.part).CompleteScale : Model(c.part).ZoneScale);
  EXPECT_EQ(LayerOf(c.part), LayerId(c.placed ? "GameCell" : "ZoneCell"));
  // Placed or back, the part rests at the depth of its order.
  EXPECT_FLOAT_EQ(at.z, OrderOf(c.part) * -0.1f);
  if (c.placed) EXPECT_TRUE(AllVibrationsAreLightImpacts());
}

INSTANTIATE_TEST_SUITE_P(
    Magnet, PlacementTable,
    ::testing::Values(
        // Its own place (0, 1): within 1.0 in x and y; z never counts. (A finger lands a release
        // within a float step of its point, on either side: the judge's own table below holds the
        // release exactly at the reach.)
        Landing{"OwnPlaceJustInside", "ThreeParts", "wall", {0.999f, 1.0f, -0.2f}, true, {0, 1.0f, 0}},
        Landing{"OwnPlaceJustBeyondTheReach", "ThreeParts", "wall", {1.0001f, 1.0f, -0.2f}, false, {-1.4f, -3.0f, 0}},
        Landing{"OwnPlaceFarInDepth", "ThreeParts", "wall", {0.3f, 0.6f, -7.0f}, true, {0, 1.0f, 0}},
        Landing{"FarFromEverything", "ThreeParts", "wall", {2.0f, -1.0f, -0.2f}, false, {-1.4f, -3.0f, 0}},
        // A free cell of its group: the other window's home.
        Landing{"SharedCell", "SharedCells", "windowL", {0.5f, 1.3f, -0.4f}, true, {0.6f, 1.2f, 0}},
        Landing{"SharedCellOutOfReach", "SharedCells", "windowL", {0.0f, -0.5f, -0.4f}, false, {0.3f, -2.6f, 0}},
        // An unlimited group: either bird's home.
        Landing{"UnlimitedCell", "SharedCells", "birdA", {0.7f, 2.5f, -0.8f}, true, {0.8f, 2.6f, 0}},
        // Drop zones (the left bed spans x -1.9..-0.3, y 1..2; a flower is 0.5 wide): wholly inside
        // stays where it was dropped; outside, within 1.2 of the bed shrunk by half the flower, it is
        // pulled onto that edge; farther it flies back.
        Landing{"ZoneInside", "Garden", "flowerA", {-1.0f, 1.4f, -0.3f}, true, {-1.0f, 1.4f, 0}},
        Landing{"ZoneEdgeWithinReach", "Garden", "flowerA", {-1.1f, 1.25f - 1.1f, -0.3f}, true, {-1.1f, 1.25f, 0}},
        Landing{"ZoneEdgeJustWithinTheReach", "Garden", "flowerA", {-1.1f, 1.25f - 1.1999f, -0.3f}, true, {-1.1f, 1.25f, 0}},
        Landing{"ZoneEdgeOutOfReach", "Garden", "flowerA", {-1.1f, 1.25f - 1.3f, -0.3f}, false, {0.6f, -2.7f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The held scale is reached 0.25 s after touch-down; the place move and its scale take 0.15 s, the
// flight back and its scale 0.25 s; the layer changes when each move ends.
TEST_F(MagnetPlacement, MovesAndScalesTakeTheirTimes) {
  ASSERT_TRUE(Load("ThreeParts"));
  Pick("wall");
  Step(13);  // 0.233 s after the touch-down frame
  EXPECT_LT(ScaleOf("wall"), 1.0f);
  Step(2);
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 1.0f);

  DropAt("wall", {1.5f, -1.0f, -0.2f});  // out of reach: back to the zone
  Step(13);
  EXPECT_GT(WorldOf("wall").y, -3.0f);
  EXPECT_GT(ScaleOf("wall"), 0.8f);
  EXPECT_EQ(LayerOf("wall"), LayerId("GameCell")) << "still flying";
  Step(2);
  EXPECT_TRUE(Near(WorldOf("wall"), {-1.4f, -3.0f, -0.2f}));
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 0.8f);
  EXPECT_EQ(LayerOf("wall"), LayerId("ZoneCell"));

  Pick("wall");
  Step(20);
  DropAt("wall", {0.2f, 0.8f, -0.2f});
  Step(7);
  EXPECT_FALSE(Near(LocalOf("wall"), {0, 1.0f, -0.2f}));
  EXPECT_FALSE(Model("wall").IsCompleted.Value());
  Step(2);
  EXPECT_TRUE(Model("wall").IsCompleted.Value());
  EXPECT_TRUE(Near(LocalOf("wall"), {0, 1.0f, -0.2f}));
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 1.0f);
}

// A part whose move onto a place or into a zone still runs cannot be picked up: the touch-down, its
// drags and its release do nothing, and the part completes when it arrives, unheld.
TEST_F(MagnetPlacement, APartTravellingIntoAZoneCannotBePickedUp) {
  ASSERT_TRUE(Load("Garden"));
  auto picks = [&] { return Played("pick"); };
  const auto picksBefore = picks();
  Pick("flowerA");
  EXPECT_EQ(picks(), picksBefore + 1) << "an accepted pick plays the pick sound";
  Step(20);
  DropAt("flowerA", {-1.1f, 0.4f, -0.3f});  // pulled onto the bed's bottom edge at y 1.25
  Step(2);
  ASSERT_TRUE(Controller("flowerA").IsPlacing());
  Vector3 midway = WorldOf("flowerA");
  Expect(drag.PressWorld(midway));
  EXPECT_EQ(touch->Selection(), Model("flowerA").InputMouseOnColliderSystem.Get()) << "the ray still finds it";
  EXPECT_EQ(picks(), picksBefore + 1) << "a refused pick is silent";
  EXPECT_FALSE(Controller("flowerA").IsHeld());
  Expect(drag.MoveToWorld({1.5f, -1.0f, 0}, 1));
  Expect(drag.MoveToWorld({1.6f, -1.0f, 0}, 1));
  Step(9);
  EXPECT_TRUE(Model("flowerA").IsCompleted.Value());
  EXPECT_NEAR(WorldOf("flowerA").y, 1.25f, 1e-4f) << "the drag did not move it";
  Expect(drag.Release());
  Step(19);
  EXPECT_TRUE(Model("flowerA").IsCompleted.Value()) << "the release of the refused touch changed nothing";
  EXPECT_NEAR(WorldOf("flowerA").y, 1.25f, 1e-4f);
  EXPECT_EQ(Vibrations(), 1);
}

// A part picked up on its way back takes over from the flight: it stays where it was caught, and
// the flight's end (zone layer, zone scale) never comes.
TEST_F(MagnetPlacement, APartCaughtOnItsWayBackTakesOverFromTheFlight) {
  ASSERT_TRUE(Load("ThreeParts"));
  Pick("wall");
  Step(20);
  DropAt("wall", {1.5f, 1.0f, -0.2f});
  Step(6);
  ASSERT_TRUE(Controller("wall").IsReturning());
  Vector3 caught = WorldOf("wall");
  Expect(drag.PressWorld(caught));
  EXPECT_TRUE(Controller("wall").IsHeld());
  EXPECT_FALSE(Controller("wall").IsReturning());
  Step(30);
  EXPECT_TRUE(Near(WorldOf("wall"), caught, 1e-4f));
  EXPECT_EQ(LayerOf("wall"), LayerId("GameCell"));
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 1.0f);
  DropAt("wall", {0.1f, 1.1f, -0.2f});
  Step(12);
  EXPECT_TRUE(Model("wall").IsCompleted.Value());
  EXPECT_TRUE(Near(LocalOf("wall"), {0, 1.0f, -0.2f}));
}

// A placed flower stays movable: picking it up makes it not completed at once; dropped outside every
// bed it flies back and lies in its zone not completed.
TEST_F(MagnetPlacement, APlacedFlowerTakenBackIsNotCompletedInItsZone) {
  ASSERT_TRUE(Load("Garden"));
  std::vector<bool> notices;
  Model("flowerB").IsCompleted.OnValueChanged.Add([&](bool v) { notices.push_back(v); });
  Pick("flowerB");
  Step(20);
  DropAt("flowerB", {1.0f, 1.5f, -0.5f});
  Step(12);
  ASSERT_TRUE(Model("flowerB").IsCompleted.Value());
  ASSERT_TRUE(View("flowerB").GetComponent<engine::Collider>()) << "a flower is never locked";

  Pick("flowerB");
  EXPECT_FALSE(Model("flowerB").IsCompleted.Value());
  Step(20);
  DropAt("flowerB", {2.0f, -1.0f, -0.5f});
  Step(20);
  EXPECT_FALSE(Model("flowerB").IsCompleted.Value());
  EXPECT_TRUE(Near(WorldOf("flowerB"), {1.4f, -2.7f, OrderOf("flowerB") * -0.1f}));
  EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

// While one part travels onto its place, the others can be picked.
TEST_F(MagnetPlacement, OtherPartsCanBePickedWhileOneTravels) {
  ASSERT_TRUE(Load("ThreeParts"));
  Pick("wall");
  Step(20);
  DropAt("wall", {0.2f, 0.9f, -0.2f});
  ASSERT_TRUE(Controller("wall").IsPlacing());
  Expect(drag.PressWorld(WorldOf("plankA")));
  EXPECT_TRUE(Controller("plankA").IsHeld());
  EXPECT_TRUE(Controller("wall").IsPlacing());
}

// A part listed in an unlimited and in a common group is judged by the unlimited group alone.
TEST_F(MagnetPlacement, TheUnlimitedGroupJudgesFirst) {
  auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/SharedCells");
  ASSERT_TRUE(prefab);
  auto* templ = prefab->GetComponent<SlicedObject>();
  templ->_unlimitedCommonItems[0]->CommonItems.push_back(templ->_parts[1]->View);  // windowL
  ASSERT_TRUE(Load("SharedCells"));
  EXPECT_EQ(Controller("windowL").GetSystem(), BaseModeItemController::SystemType::UnlimitedCommonSystem);
  // The common group would take the other window's home; the unlimited one does not have it.
  Pick("windowL");
  Step(20);
  DropAt("windowL", {0.6f, 1.2f, -0.4f});
  Step(20);
  EXPECT_FALSE(Model("windowL").IsCompleted.Value());
  // A bird's home is a cell of the unlimited group.
  Pick("windowL");
  Step(20);
  DropAt("windowL", {0.7f, 2.5f, -0.4f});
  Step(20);
  EXPECT_TRUE(Model("windowL").IsCompleted.Value());
  EXPECT_TRUE(Near(LocalOf("windowL"), {0.8f, 2.6f, OrderOf("windowL") * -0.1f}));
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

using GameModes::Sliced::Core::CheckInsideBoundsSystem;
using GameModes::Test::PlaceableZone;

// The zone test on its own: zones are boxes made in code, the part a 0.5 x 0.5 sprite.
class ZoneTest : public GameWorldTest {
 protected:
  engine::Handle<PlaceableZone> Zone(Vector3 centre, Vector3 size) {
    auto* go = engine::GameObject::Create("zone");
    go->GetTransform().SetPosition(centre);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return engine::Handle<PlaceableZone>(go->AddComponent<PlaceableZone>());
  }
  ItemView* Part(Vector3 at) {
    auto* go = engine::GameObject::Create("part");
    go->GetTransform().SetPosition(at);
    go->AddComponent<engine::SpriteRenderer>()->SetSprite(
        engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color::White(), 50, 50));
    auto* view = go->AddComponent<ItemView>();
    view->Init();
    return view;
  }
};

struct ZoneCase {
  const char* name;
  std::vector<std::pair<Vector3, Vector3>> zones;  // centre, size
  Vector3 part;
  bool accepted;
  Vector3 closest;
};

class ZoneTable : public ZoneTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTable, FindsTheNearestAcceptablePoint) {
  const ZoneCase& c = GetParam();
  auto zones = std::make_shared<CheckInsideBoundsSystem::ZoneList>();
  for (auto& [centre, size] : c.zones) zones->push_back(Zone(centre, size));
  ItemView* part = Part(c.part);
  CheckInsideBoundsSystem system(engine::Handle<ItemView>(part), zones, 1.2f);
  std::optional<Vector3> closest;
  EXPECT_EQ(system.IsEnoughToCompletePart(closest), c.accepted);
  ASSERT_EQ(closest.has_value(), c.accepted);
  if (closest) EXPECT_TRUE(Near(*closest, c.closest, 1e-5f)) << closest->x << ", " << closest->y << ", " << closest->z;
}

// Two zones 2 x 2 around (-2, 0) and (2, 0), 20 deep; their inset rectangles for the part are
// x -2.75..-1.25 and 1.25..2.75, y -0.75..0.75.
const std::vector<std::pair<Vector3, Vector3>> kTwoZones{{{-2, 0, 0}, {2, 2, 20}}, {{2, 0, 0}, {2, 2, 20}}};

INSTANTIATE_TEST_SUITE_P(
    Magnet, ZoneTable,
    ::testing::Values(
        ZoneCase{"InsideKeepsWherePart", kTwoZones, {-2.2f, 0.3f, 0.5f}, true, {-2.2f, 0.3f, 0.5f}},
        ZoneCase{"TouchingTheFacesIsInside", kTwoZones, {-1.25f, 0.75f, 0}, true, {-1.25f, 0.75f, 0}},
        ZoneCase{"NearerZoneWins", kTwoZones, {0.1f, 0, 0}, true, {1.25f, 0, 0}},
        ZoneCase{"EqualDistancesTheEarlierZone", {{{-1.9f, 0, 0}, {2, 2, 20}}, {{1.9f, 0, 0}, {2, 2, 20}}}, {0, 0.2f, 0},
                 true, {-1.15f, 0.2f, 0}},
        ZoneCase{"CornerIsTheNearestEdgePoint", kTwoZones, {-3.5f, 1.5f, 0}, true, {-2.75f, 0.75f, 0}},
        ZoneCase{"NoZoneWithinReach", kTwoZones, {0, 3.0f, 0}, false, {}},
        ZoneCase{"ExactlyAtTheReachIsWithin", kTwoZones, {-2.0f, 0.75f + 1.2f, 0}, true, {-2.0f, 0.75f, 0}},
        // A part outside the first zone in depth only lies at distance 0 from its edge; a later zone
        // within reach does not replace that candidate.
        ZoneCase{"DistanceZeroIsKept", {{{0, 0, 5}, {2, 2, 1}}, {{0, 1.5f, 0}, {2, 2, 20}}}, {0.75f, 0.2f, 0}, true,
                 {0.75f, 0.2f, 0}},
        // A zone narrower than the part: the inset rectangle is inverted (left 0.05 > right -0.05)
        // and the edge points come from the same formulas.
        ZoneCase{"ZoneSmallerThanThePart", {{{0, 0, 0}, {0.4f, 2, 20}}}, {0.3f, 0, 0}, true, {0.05f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The judge of one place (0, 1) with the reach 1.0, the part's position set exactly: the distance
// in x and y must be strictly below the reach; depth never counts.
TEST_F(ZoneTest, ThePlacesReachIsStrictAndIgnoresDepth) {
  using GameModes::Sliced::Core::CheckDistanceSystem;
  struct Row {
    Vector3 part;
    bool enough;
  };
  auto* go = engine::GameObject::Create("part");
  CheckDistanceSystem judge(go->GetTransform(), {0, 1.0f, 0}, 1.0f);
  for (const Row& r : std::vector<Row>{{{0.999f, 1.0f, 0}, true},
                                       {{1.0f, 1.0f, 0}, false},
                                       {{0, 0, 0}, false},
                                       {{0.3f, 0.6f, -7.0f}, true}}) {
    go->GetTransform().SetLocalPosition(r.part);
    EXPECT_EQ(judge.IsEnoughToCompletePart(), r.enough) << r.part.x << ", " << r.part.y << ", " << r.part.z;
  }
}

TEST(NearestPointOnFiniteLine, ClampsToTheSegmentAndDropsDepth) {
  struct Row {
    Vector3 start, end, point, expected;
  };
  for (const Row& r : std::vector<Row>{
           {{0, 0, 0}, {2, 0, 0}, {1, 1, 3}, {1, 0, 0}},
           {{0, 0, 0}, {2, 0, 0}, {-1, 1, 0}, {0, 0, 0}},
           {{0, 0, 0}, {2, 0, 0}, {5, -1, 0}, {2, 0, 0}},
           {{1, 1, 2}, {1, 1, 2}, {4, 4, 0}, {1, 1, 0}},  // a segment of no length is its start
       }) {
    EXPECT_TRUE(Near(CheckInsideBoundsSystem::NearestPointOnFiniteLine(r.start, r.end, r.point), r.expected));
  }
}

}  // namespace
}  // namespace gametest
