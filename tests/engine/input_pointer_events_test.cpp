// Pointer events on colliders: the first finger going down on a collider tells that object's
// receivers down, then drag every frame it stays down, then up, wherever it is lifted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/collider_pointer_events.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer_receiver.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/render/camera.hpp"

namespace {

using engine::Vector2;

struct Listener : engine::Component, engine::PointerReceiver {
  std::vector<std::string>* log = nullptr;
  void OnPointerDown() override { log->push_back(Name() + " down"); }
  void OnPointerDrag() override { log->push_back(Name() + " drag"); }
  void OnPointerUp() override { log->push_back(Name() + " up"); }
};

struct PointerEvents : ::testing::Test {
  std::vector<std::string> log;
  engine::World world;  // 540 x 960 screen; the camera shows 10 units of height: 96 pixels a unit
  engine::InputSystem& input = engine::InputSystem::Of(world);
  Vector2 centre{270, 480};

  PointerEvents() {
    auto* cam = world.CreateGameObject("camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);
  }
  Listener* Box(const std::string& name, engine::Vector3 at, bool twoD = false) {
    auto* go = world.CreateGameObject(name);
    go->GetTransform().SetPosition(at);
    if (twoD) go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    else go->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* l = go->AddComponent<Listener>();
    l->log = &log;
    return l;
  }
  void Frame() { world.Step(1.0f / 60.0f); }
};

TEST_F(PointerEvents, DownDragUpGoToTheObjectPressedEvenWhenLiftedElsewhere) {
  Box("near", {0, 0, 0});
  Box("far", {0, 0, 5});  // behind the first along the ray
  input.PointerDown(0, centre);
  Frame();
  input.PointerMove(0, {400, 100});  // off every collider
  Frame();
  Frame();  // held still: still a drag
  input.PointerUp(0, {400, 100});
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"near down", "near drag", "near drag", "near up"}));
}

TEST_F(PointerEvents, TwoDimensionalCollidersAnswerWhenNoRayHits) {
  Box("flat", {1, 1, 0}, true);
  input.PointerDown(0, {270 + 96, 480 + 96});
  Frame();
  input.PointerUp(0, {270 + 96, 480 + 96});
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"flat down", "flat up"}));
}

TEST_F(PointerEvents, AMissADisabledReceiverAndADestroyedTarget) {
  Listener* box = Box("box", {0, 0, 0});
  input.PointerDown(0, {20, 20});  // a miss: nothing, and the later move over the box does not press it
  Frame();
  input.PointerMove(0, centre);
  Frame();
  input.PointerUp(0, centre);
  Frame();
  EXPECT_TRUE(log.empty());

  box->SetEnabled(false);
  input.PointerDown(0, centre);
  Frame();
  EXPECT_TRUE(log.empty()) << "a disabled receiver hears nothing";
  input.PointerUp(0, centre);
  Frame();

  box->SetEnabled(true);
  input.PointerDown(0, centre);
  Frame();
  world.Destroy(&box->GetGameObject());
  input.PointerUp(0, centre);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"box down"})) << "a destroyed target is forgotten";
  EXPECT_EQ(engine::ColliderPointerEvents::Of(world).Pressed(), nullptr);
}

}  // namespace
