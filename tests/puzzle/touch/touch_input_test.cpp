// One-finger input: which part a touch finds (3D ray in magnet mode, 2D point test in free mode, as the
// remote flag says at each touch-down), what reaches the part, and the touch's end, cancel included.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using engine::Vector3;
using GameModes::Touch::InputMouseOnColliderSystem;
using GameModes::Touch::TouchController;

class TouchInput : public PictureTest {
 protected:
  InputMouseOnColliderSystem* InputOf(const std::string& part) { return Model(part).InputMouseOnColliderSystem.Get(); }
  // Counts the events the part's input component raises.
  struct Counts {
    int down = 0, drag = 0, up = 0;
  };
  Counts& Watch(const std::string& part) {
    auto* input = InputOf(part);
    input->MouseDownEvent.Add([this] { ++counts.down; });
    input->MouseDragEvent.Add([this] { ++counts.drag; });
    input->MouseUpEvent.Add([this] { ++counts.up; });
    return counts;
  }
  Counts counts;
};

TEST_F(TouchInput, TheRayFindsThePartUnderTheFingerAndPassesThroughDropZones) {
  ASSERT_TRUE(Load("Garden"));
  // A flower lying on a bed: the bed's box (on the layer that ray casts ignore) is in front of it in
  // depth, yet the ray reaches the flower.
  Pick("flowerA");
  Step(20);
  DropAt("flowerA", {-1.0f, 1.5f, -0.3f});
  Step(12);
  ASSERT_TRUE(Model("flowerA").IsCompleted.Value());
  Counts& c = Watch("flowerA");
  Expect(drag.PressWorld(WorldOf("flowerA")));
  EXPECT_EQ(touch->Selection(), InputOf("flowerA"));
  EXPECT_EQ(c.down, 1);
  Expect(drag.Release());
  EXPECT_EQ(c.up, 1);
  EXPECT_FALSE(touch->Selection());

  // Nothing under the finger: no selection, no events.
  Expect(drag.PressWorld({2.5f, 4.5f, 0}));
  EXPECT_FALSE(touch->Selection());
  Expect(drag.Release());
  EXPECT_EQ(c.down, 1);
}

// The placement mode is read at every touch-down: a part without its 3D collider is invisible to
// the magnet ray but found by the free mode's point test, and the parts keep their controllers.
TEST_F(TouchInput, TheRemoteFlagChoosesTheTestAtEachTouchDown) {
  ASSERT_TRUE(Load("ThreeParts"));
  world.Destroy(View("wall").GetComponent<engine::BoxCollider>());
  Step();
  const Vector3 at = WorldOf("wall");
  Expect(drag.PressWorld(at));
  EXPECT_FALSE(touch->Selection());
  Expect(drag.Release());

  RemoteGameSettings(R"("MagnetPuzzleElement": 0)");
  Expect(drag.PressWorld(at));
  EXPECT_EQ(touch->Selection(), InputOf("wall"));
  EXPECT_TRUE(Controller("wall").IsHeld());
  Expect(drag.Release());

  // A view of the part's own (a child with a 2D collider but no input component) hands the touch to
  // the input component of its parent.
  auto* child = engine::GameObject::Create("decal", PartTransform("wall"));
  child->GetTransform().SetLocalPosition({0.8f, 0.4f, -0.1f});
  child->AddComponent<ItemView>();
  child->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
  Expect(drag.PressWorld(child->GetTransform().Position()));
  EXPECT_EQ(touch->Selection(), InputOf("wall"));
}

// A touch the system takes away releases the held part as a lifted finger would, and the selection
// is cleared.
TEST_F(TouchInput, ACanceledTouchReleasesLikeAnEndedOne) {
  ASSERT_TRUE(Load("ThreeParts"));
  Pick("wall");
  Step(20);
  Expect(drag.CarryTo(Part("wall"), {0.2f, 0.9f, -0.2f}));
  Expect(drag.Cancel());
  EXPECT_FALSE(touch->Selection());
  EXPECT_FALSE(Controller("wall").IsHeld());
  EXPECT_EQ(Vibrations(), 1);
  Step(12);
  EXPECT_TRUE(Model("wall").IsCompleted.Value());
}

// The selection is a weak handle: a picture destroyed under the finger (a restart) is forgotten, and
// the rest of that touch reaches nothing.
TEST_F(TouchInput, APartDestroyedWhileHeldIsForgotten) {
  ASSERT_TRUE(Load("ThreeParts"));
  Pick("wall");
  ASSERT_TRUE(touch->Selection());
  world.Destroy(&picture->GetGameObject());
  picture = nullptr;
  EXPECT_FALSE(touch->Selection());
  Expect(drag.MoveToWorld({0, 0, 0}, 1));
  Expect(drag.MoveToWorld({0.2f, 0, 0}, 1));
  Expect(drag.Release());
  EXPECT_FALSE(touch->Selection());
  EXPECT_EQ(log.Errors(), 0);
}

// With input switched off the end of a touch is not seen: the part stays held (and selected), the
// next touch that begins on nothing drags it on, and its end releases it.
TEST_F(TouchInput, WithInputOffTheHeldPartWaitsForALaterEnd) {
  ASSERT_TRUE(Load("ThreeParts"));
  Counts& c = Watch("wall");
  Pick("wall");
  TouchController::IsTouch = false;
  Expect(drag.Release());
  EXPECT_EQ(c.up, 0);
  EXPECT_TRUE(Controller("wall").IsHeld());
  // Touches while it is off reach nobody.
  Expect(drag.PressWorld(WorldOf("plankA")));
  Expect(drag.Release());
  EXPECT_FALSE(Controller("plankA").IsHeld());

  TouchController::IsTouch = true;
  Expect(drag.PressWorld({2.5f, 4.5f, 0}));
  EXPECT_EQ(touch->Selection(), InputOf("wall")) << "a touch on nothing leaves the selection";
  Expect(drag.MoveToWorld({2.0f, 4.0f, 0}, 1));
  EXPECT_EQ(c.drag, 1);
  Expect(drag.Release());
  EXPECT_EQ(c.up, 1);
  EXPECT_FALSE(Controller("wall").IsHeld());
}

// In magnet mode a touch that hits a collider without an input component clears the selection; in
// free mode a touch that hits no collider leaves it.
TEST_F(TouchInput, WhatATouchOnNoPartDoesToALeftoverSelection) {
  ASSERT_TRUE(Load("ThreeParts"));
  auto* wall = engine::GameObject::Create("wallOfNothing");
  wall->GetTransform().SetPosition({2.0f, 4.0f, -1.0f});
  wall->AddComponent<engine::BoxCollider>();
  auto leaveSelected = [&](const char* part) {
    Pick(part);
    TouchController::IsTouch = false;
    Expect(drag.Release());
    TouchController::IsTouch = true;
    ASSERT_EQ(touch->Selection(), InputOf(part));
  };
  leaveSelected("wall");
  Expect(drag.PressWorld({2.0f, 4.0f, 0}));
  EXPECT_FALSE(touch->Selection());
  Expect(drag.Release());

  leaveSelected("plankA");
  RemoteGameSettings(R"("MagnetPuzzleElement": 0)");
  Expect(drag.PressWorld({-2.5f, 4.5f, 0}));
  EXPECT_EQ(touch->Selection(), InputOf("plankA"));
}

// Only the first finger is read: a second one neither picks nor moves anything.
TEST_F(TouchInput, ASecondFingerIsIgnored) {
  ASSERT_TRUE(Load("ThreeParts"));
  Counts& c = Watch("plankA");
  Pick("wall");
  devtools::DragDriver::Settings secondFinger = DropSettings();
  secondFinger.finger = 1;
  devtools::DragDriver second(world, secondFinger);
  Expect(second.PressWorld(WorldOf("plankA")));
  Expect(second.MoveToWorld({0, 0, 0}, 1));
  Expect(second.Release());
  EXPECT_EQ(c.down + c.drag + c.up, 0);
  EXPECT_EQ(touch->Selection(), InputOf("wall"));
}

}  // namespace
}  // namespace gametest
