// The drag test scene's components: an object that follows the finger from where it was grabbed, and
// a controller that logs the bounds of the object and of a placement zone on each release.

#include <gtest/gtest.h>

#include "devtools/test_helpers/test_controller.hpp"
#include "engine/core/log.hpp"
#include "tests/devtools/test_helpers/drag_scene.hpp"

namespace {

using devtoolstest::DragScene;
using GameModes::Test::PlaceableZone;
using GameModes::Test::TestController;

// The grab point lies inside the unit box, whose half size is 0.5, so the press picks the piece.
// The stored offset is the grab point minus the object's position, here (0.25, -0.375) because the
// piece sits at the origin.
TEST(TestDragObject, AnOffCentreGrabKeepsItsOffsetForTheWholeDrag) {
  DragScene scene;
  auto* drag = scene.Draggable("piece", {0, 0, 0});
  ASSERT_TRUE(scene.driver.PressWorld({0.25f, -0.375f, 0}));
  EXPECT_NEAR(drag->_offset.x, 0.25f, 1e-4f);
  EXPECT_NEAR(drag->_offset.y, -0.375f, 1e-4f);
  // The piece lands at the finger minus the offset: 2.25 - 0.25 = 2 and 1.625 + 0.375 = 2. Were
  // the offset dropped, it would jump to (2.25, 1.625).
  ASSERT_TRUE(scene.driver.MoveToWorld({2.25f, 1.625f, 0}));
  ASSERT_TRUE(scene.driver.Hold(2));
  const engine::Vector3 at = drag->GetTransform().Position();
  EXPECT_NEAR(at.x, 2.0f, 1e-3f);  // moved with the finger, not onto it
  EXPECT_NEAR(at.y, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  ASSERT_TRUE(scene.driver.Release());
}

TEST(TestDragObject, WithoutAMainCameraOneErrorAndTheObjectStays) {
  DragScene scene(/*withCamera=*/false);
  // Opened before the piece is built, because the missing camera is reported while the component
  // is being added. The count is read once here and again after the pointer calls, which must add
  // no second error.
  engine::ScopedLogCapture capture;
  auto* drag = scene.Draggable("piece", {0, 0, 0});
  EXPECT_EQ(capture.Errors(), 1);
  EXPECT_TRUE(capture.Contains("TestDragObject piece"));
  int ups = 0;
  drag->OnMouseUpEvent += engine::Event<>::Handler([&] { ++ups; });
  drag->OnPointerDown();  // as the pointer events would, had a camera picked it
  drag->OnPointerDrag();
  drag->OnPointerUp();
  EXPECT_EQ(drag->GetTransform().Position(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(ups, 1);  // the release is still reported
  EXPECT_EQ(capture.Errors(), 1);
}

// The base is built first, so the world and the camera exist when the initialiser of `drag` runs,
// and `drag` is set before the constructor body hands it to the controller.
struct ControllerScene : DragScene {
  GameModes::Test::TestDragObject* drag = Draggable("piece", {0, 0, 0});
  PlaceableZone* zone = nullptr;
  TestController* controller = nullptr;
  ControllerScene() {
    auto* zoneObject = world.CreateGameObject("zone");
    zoneObject->GetTransform().SetPosition({-1, 3, 0});
    zoneObject->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 4});
    zone = zoneObject->AddComponent<PlaceableZone>();
    auto* go = world.CreateGameObject("controller");
    go->SetActive(false);  // the references are set before it wakes, as a scene file does
    controller = go->AddComponent<TestController>();
    controller->_dragObject = drag;
    controller->_placeableZone = zone;
    go->SetActive(true);
  }
  // Drags the piece by (1, 2) world units and releases it.
  void DragAndRelease() {
    // The target is relative to where the piece is now, so a second call carries it on from (1, 2,
    // 0) to (2, 4, 0).
    const devtools::DragResult r = driver.DragTo(&drag->GetGameObject(), drag->GetTransform().Position() + engine::Vector3(1, 2, 0));
    ASSERT_TRUE(r) << r.failure;
  }
};

TEST(TestController, EachReleaseLogsTheTwoBoundsLines) {
  ControllerScene scene;
  engine::ScopedLogCapture capture;
  scene.DragAndRelease();
  std::vector<std::string> lines;
  for (const auto& e : capture.Entries()) lines.push_back(e.message);
  // Each line holds centre, minimum and maximum. The piece ends at (1, 2, 0) with half size 0.5;
  // the zone, sized (2, 1, 4) around (-1, 3, 0), reaches from -2 to 0 in x.
  EXPECT_EQ(lines, (std::vector<std::string>{"(1.00, 2.00, 0.00) (0.50, 1.50, -0.50) (1.50, 2.50, 0.50)",
                                             "(-1.00, 3.00, 0.00) (-2.00, 2.50, -2.00) (0.00, 3.50, 2.00)"}));
}

TEST(TestController, ADisabledControllerLogsNothingAndListensAgainWhenEnabled) {
  ControllerScene scene;
  engine::ScopedLogCapture capture;
  scene.controller->SetEnabled(false);
  scene.DragAndRelease();
  EXPECT_TRUE(capture.Entries().empty());
  scene.controller->SetEnabled(true);
  scene.DragAndRelease();
  // Two lines are one release. A controller that subscribed twice when enabled again would log
  // four.
  EXPECT_EQ(capture.Entries().size(), 2u);
}

TEST(TestController, AMissingReferenceIsOneErrorAndNothingElse) {
  for (const bool missingZone : {false, true}) {
    DragScene scene;
    auto* drag = scene.Draggable("piece", {0, 0, 0});
    auto* zone = scene.Box("zone", {2, 2, 0})->AddComponent<PlaceableZone>();
    engine::ScopedLogCapture capture;
    auto* go = scene.world.CreateGameObject("controller");
    go->SetActive(false);
    auto* controller = go->AddComponent<TestController>();
    // Each pass sets one reference and leaves the other null.
    if (missingZone) controller->_dragObject = drag;
    else controller->_placeableZone = zone;
    go->SetActive(true);
    // Switching it off and on again must neither repeat the error nor start listening with half
    // its references.
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    ASSERT_TRUE(scene.driver.PressWorld({0, 0, 0}));
    ASSERT_TRUE(scene.driver.Release());
    ASSERT_EQ(capture.Entries().size(), 1u) << missingZone;
    EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(capture.Contains(missingZone ? "_placeableZone" : "_dragObject"));
  }
}

}  // namespace
