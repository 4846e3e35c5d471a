// End to end: the fixture scene (camera, command queue, touch controller, a level launcher) loaded by
// the data layer and played in the headless host through a scripted drag, as the executable does.

#include <gtest/gtest.h>

#include "engine/assets/data_layer.hpp"
#include "engine/engine_types.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/input/input_script.hpp"
#include "support/picture_test.hpp"

namespace gametest {
namespace {

TEST(HeadlessPlay, AFixtureScenePlaysThroughAScriptedDrag) {
  engine::Log::SetConsoleOutput(false);
  ResetGameStatics();
  engine::ScopedLogCapture log;
  engine::WorldOptions options;
  options.firstScene = "FixtureThreeParts";
  engine::World world(options);
  engine::RegisterEngineTypes();
  RegisterPuzzleTypes();
  engine::SortingLayers::Of(world).LoadFile(ContentDir() + "/settings/sorting_layers.json");
  engine::InstallDataLayer(world, engine::DataLayerSettings{ContentDir() + "/resources"});
  world.Boot();

  engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  auto screen = [&](engine::Vector3 w) {
    engine::Vector3 s = camera->WorldToScreenPoint(w);
    return engine::Vector2{s.x, s.y};
  };
  // From the wall in its zone to half a unit below its place (the drag lifts it by half a unit).
  auto script = std::make_shared<engine::InputScript>();
  script->Drag(engine::InputWhen::Frame(60), screen({-1.4f, -3.0f, 0}), screen({0, 0.5f, 0}), 24, 24);
  engine::HeadlessHostOptions host;
  host.frames = 120;
  host.input = script;
  EXPECT_EQ(engine::HeadlessHost(host).Run(world), 0);

  auto* picture = world.FindObjectOfType<SlicedObject>();
  ASSERT_TRUE(picture);
  const ItemTriple* wall = nullptr;
  for (const ItemTriple& t : *picture->ItemControllers()) {
    if (t.View->Name() == "wall") wall = &t;
  }
  ASSERT_TRUE(wall);
  EXPECT_TRUE(wall->Model->IsCompleted.Value());
  engine::Vector3 at = wall->View->GetTransform().LocalPosition();
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  EXPECT_EQ(log.Errors(), 0);
  ResetGameStatics();
}

}  // namespace
}  // namespace gametest
