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
  Hold("flowerA");
  Step(20);
  ReleaseAt("flowerA", {-1.0f, 1.5f, -0.3f});
  Step(12);
  ASSERT_TRUE(Model("flowerA").IsCompleted.Value());
  Counts& c = Watch("flowerA");
  Down(WorldOf("flowerA"));
  Step();
  EXPECT_EQ(touch->Selection(), InputOf("flowerA"));
  EXPECT_EQ(c.down, 1);
  Up(WorldOf("flowerA"));
  Step();
  EXPECT_EQ(c.up, 1);
  EXPECT_FALSE(touch->Selection());

  // Nothing under the finger: no selection, no events.
  Down({2.5f, 4.5f, 0});
  Step();
  EXPECT_FALSE(touch->Selection());
  Up({2.5f, 4.5f, 0});
  Step();
  EXPECT_EQ(c.down, 1);
}

// The placement mode is read at every touch-down: a part without its 3D collider is invisible to
// the magnet ray but found by the free mode's point test, and the parts keep their controllers.
TEST_F(TouchInput, TheRemoteFlagChoosesTheTestAtEachTouchDown) {
  ASSERT_TRUE(Load("ThreeParts"));
  world.Destroy(View("wall").GetComponent<engine::BoxCollider>());
  Step();
  const Vector3 at = WorldOf("wall");
  Down(at);
  Step();
  EXPECT_FALSE(touch->Selection());
  Up(at);
  Step();

  RemoteGameSettings(R"("MagnetPuzzleElement": 0)");
  Down(at);
  Step();
  EXPECT_EQ(touch->Selection(), InputOf("wall"));
  EXPECT_TRUE(Controller("wall").IsHeld());
  Up(at);
  Step();

  // A view of the part's own (a child with a 2D collider but no input component) hands the touch to
  // the input component of its parent.
  auto* child = engine::GameObject::Create("decal", PartTransform("wall"));
  child->GetTransform().SetLocalPosition({0.8f, 0.4f, -0.1f});
  child->AddComponent<ItemView>();
  child->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
  Down(child->GetTransform().Position());
  Step();
  EXPECT_EQ(touch->Selection(), InputOf("wall"));
}

// A touch the system takes away releases the held part as a lifted finger would, and the selection
// is cleared.
TEST_F(TouchInput, ACanceledTouchReleasesLikeAnEndedOne) {
  ASSERT_TRUE(Load("ThreeParts"));
  Hold("wall");
  Step(20);
  PartTransform("wall").SetPosition({0.2f, 0.9f, -0.2f});
  Input().PointerCancel(0);
  Step();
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
  Hold("wall");
  ASSERT_TRUE(touch->Selection());
  world.Destroy(&picture->GetGameObject());
  picture = nullptr;
  EXPECT_FALSE(touch->Selection());
  MoveTo({0, 0, 0});
  Step();
  MoveTo({0.2f, 0, 0});
  Step();
  Up({0.2f, 0, 0});
  Step();
  EXPECT_FALSE(touch->Selection());
  EXPECT_EQ(log.Errors(), 0);
}

// With input switched off the end of a touch is not seen: the part stays held (and selected), the
// next touch that begins on nothing drags it on, and its end releases it.
TEST_F(TouchInput, WithInputOffTheHeldPartWaitsForALaterEnd) {
  ASSERT_TRUE(Load("ThreeParts"));
  Counts& c = Watch("wall");
  Hold("wall");
  TouchController::IsTouch = false;
  Up(WorldOf("wall"));
  Step();
  EXPECT_EQ(c.up, 0);
  EXPECT_TRUE(Controller("wall").IsHeld());
  // Touches while it is off reach nobody.
  Down(WorldOf("plankA"));
  Step();
  Up(WorldOf("plankA"));
  Step();
  EXPECT_FALSE(Controller("plankA").IsHeld());

  TouchController::IsTouch = true;
  Down({2.5f, 4.5f, 0});
  Step();
  EXPECT_EQ(touch->Selection(), InputOf("wall")) << "a touch on nothing leaves the selection";
  MoveTo({2.0f, 4.0f, 0});
  Step();
  EXPECT_EQ(c.drag, 1);
  Up({2.0f, 4.0f, 0});
  Step();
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
    Hold(part);
    TouchController::IsTouch = false;
    Up(WorldOf(part));
    Step();
    TouchController::IsTouch = true;
    ASSERT_EQ(touch->Selection(), InputOf(part));
  };
  leaveSelected("wall");
  Down({2.0f, 4.0f, 0});
  Step();
  EXPECT_FALSE(touch->Selection());
  Up({2.0f, 4.0f, 0});
  Step();

  leaveSelected("plankA");
  RemoteGameSettings(R"("MagnetPuzzleElement": 0)");
  Down({-2.5f, 4.5f, 0});
  Step();
  EXPECT_EQ(touch->Selection(), InputOf("plankA"));
}

// Only the first finger is read: a second one neither picks nor moves anything.
TEST_F(TouchInput, ASecondFingerIsIgnored) {
  ASSERT_TRUE(Load("ThreeParts"));
  Counts& c = Watch("plankA");
  Hold("wall");
  Input().PointerDown(1, Screen(WorldOf("plankA")));
  Step();
  Input().PointerMove(1, Screen({0, 0, 0}));
  Step();
  Input().PointerUp(1, Screen({0, 0, 0}));
  Step();
  EXPECT_EQ(c.down + c.drag + c.up, 0);
  EXPECT_EQ(touch->Selection(), InputOf("wall"));
}

}  // namespace
}  // namespace gametest
