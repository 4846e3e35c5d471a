#pragma once
// A small drag scene for the test-helper tests: a 540 x 960 screen, an orthographic camera showing 10
// units of height (96 pixels a unit, the origin at the screen centre), and builders for boxes.

#include <string>

#include "devtools/test_helpers/drag_driver.hpp"
#include "devtools/test_helpers/test_drag_object.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"

namespace devtoolstest {

struct DragScene {
  engine::World world;
  devtools::DragDriver driver{world};

  explicit DragScene(bool withCamera = true) {
    world.MakeCurrent();
    if (withCamera) {
      auto* cam = world.CreateGameObject("camera");
      cam->GetTransform().SetPosition({0, 0, -10});
      auto* camera = cam->AddComponent<engine::Camera>();
      camera->SetOrthographicSize(5);
      camera->SetMain(true);
    }
  }
  // A unit box at `at`, with a collider unless told otherwise.
  engine::GameObject* Box(const std::string& name, engine::Vector3 at, bool collider = true) {
    auto* go = world.CreateGameObject(name);
    go->GetTransform().SetPosition(at);
    if (collider) go->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    return go;
  }
  // A unit box that follows the finger.
  GameModes::Test::TestDragObject* Draggable(const std::string& name, engine::Vector3 at) {
    return Box(name, at)->AddComponent<GameModes::Test::TestDragObject>();
  }
};

}  // namespace devtoolstest
