// End to end: the fixture scenes (camera, command queue, touch controller, a level launcher, and for
// the Garden its effect spawner) loaded by the data layer and played in the headless host through a
// scripted drag, as the executable does.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/data_layer.hpp"
#include "engine/engine_types.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/render_texture.hpp"
#include "framework/effects/particle_player.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

// A fixture scene loaded as the executable loads it, then played for `frames` frames in the headless
// host with one scripted drag (world points, converted through the scene's main camera).
class HeadlessPlay : public ::testing::Test {
 protected:
  void TearDown() override { ResetGameStatics(); }

  void Play(const char* scene, engine::Vector3 from, engine::Vector3 to, int frames) {
    engine::Log::SetConsoleOutput(false);
    ResetGameStatics();
    engine::WorldOptions options;
    options.firstScene = scene;
    world_ = std::make_unique<engine::World>(options);
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    engine::SortingLayers::Of(*world_).LoadFile(ContentDir() + "/settings/sorting_layers.json");
    engine::InstallDataLayer(*world_, engine::DataLayerSettings{ContentDir() + "/resources"});
    world_->Boot();

    camera_ = engine::Camera::Main();
    ASSERT_TRUE(camera_);
    auto screen = [&](engine::Vector3 w) {
      engine::Vector3 s = camera_->WorldToScreenPoint(w);
      return engine::Vector2{s.x, s.y};
    };
    auto script = std::make_shared<engine::InputScript>();
    script->Drag(engine::InputWhen::Frame(60), screen(from), screen(to), 24, 24);
    engine::HeadlessHostOptions host;
    host.frames = frames;
    host.input = script;
    EXPECT_EQ(engine::HeadlessHost(host).Run(*world_), 0);
  }

  engine::ScopedLogCapture log_;
  std::unique_ptr<engine::World> world_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(HeadlessPlay, AFixtureScenePlaysThroughAScriptedDrag) {
  // From the wall in its zone to half a unit below its place (the drag lifts it by half a unit).
  ASSERT_NO_FATAL_FAILURE(Play("FixtureThreeParts", {-1.4f, -3.0f, 0}, {0, 0.5f, 0}, 120));

  auto* picture = world_->FindObjectOfType<SlicedObject>();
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
  EXPECT_EQ(log_.Errors(), 0);
}

// Placing the Garden's fence in the played fixture scene spawns its sparkle, which is drawn over the
// picture: bright yellow dots around the fence's place, gone once the spawner is reset.
TEST_F(HeadlessPlay, APlacedPartsSparkleIsDrawnInTheGardenScene) {
  // The fence from its zone to half a unit below its place (0, 0.5).
  ASSERT_NO_FATAL_FAILURE(Play("FixtureGarden", {-1.0f, -3.0f, 0}, {0, 0.0f, 0}, 100));

  auto* effects = world_->FindObjectOfType<SlicedGameMode::Effects::EffectManager>();
  ASSERT_TRUE(effects);
  ASSERT_EQ(effects->SpawnedPlayers().size(), 1u);
  ASSERT_TRUE(effects->SpawnedPlayers().front()->IsPlaying());

  auto target = std::make_shared<engine::RenderTexture>(270, 480);
  camera_->SetTargetTexture(target);
  // Sparkle-yellow pixels within 1.2 units of the fence's place (the yellow flower waits far below).
  auto sparkles = [&] {
    camera_->Render();
    int n = 0;
    for (int y = 0; y < target->Height(); ++y) {
      for (int x = 0; x < target->Width(); ++x) {
        engine::Vector3 w = camera_->ScreenToWorldPoint({x + 0.5f, (target->Height() - 1 - y) + 0.5f, 10});
        if (std::hypot(w.x, w.y - 0.5f) > 1.2f) continue;
        engine::Color c = target->Surface().GetPixel(x, y);
        if (c.r > 0.8f && c.g > 0.7f && c.b < 0.65f) ++n;
      }
    }
    return n;
  };
  EXPECT_GT(sparkles(), 40);
  effects->Reset();
  world_->Step(1.0f / 60);
  EXPECT_EQ(sparkles(), 0);
  EXPECT_EQ(log_.Errors(), 0);
}

}  // namespace
}  // namespace gametest
