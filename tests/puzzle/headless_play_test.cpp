// End to end: the fixture scenes (camera, command queue, touch controller, a level launcher, and for
// the Garden its effect spawner) loaded by the data layer as the executable loads them, one part
// dragged onto its place by devtools::DragDriver, and the rest of the frames run by the headless host.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/data_layer.hpp"
#include "engine/engine_types.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/render/render_texture.hpp"
#include "framework/effects/particle_player.hpp"
#include "shell/shell_types.hpp"
#include "tests/puzzle/support/picture_test.hpp"
#include "tests/support/kit_session.hpp"

namespace gametest {
namespace {

// A fixture scene loaded as the executable loads it; after 60 frames (the level has started and its
// parts have bounced in) a finger drags `part` until it rests at `place` and lifts; the headless host
// then runs `framesAfter` frames.
class HeadlessPlay : public ::testing::Test {
 protected:
  void TearDown() override {
    kit_.reset();
    ResetGameStatics();
  }

  void Play(const char* scene, const std::string& part, engine::Vector3 place, int framesAfter) {
    engine::Log::SetConsoleOutput(false);
    ResetGameStatics();
    engine::WorldOptions options;
    options.firstScene = scene;
    world_ = std::make_unique<engine::World>(options);
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();  // as the executable does: the in-level screen's components
    engine::SortingLayers::Of(*world_).LoadFile(ContentDir() + "/settings/sorting_layers.json");
    engine::InstallDataLayer(*world_, engine::DataLayerSettings{ContentDir() + "/resources"});
    // The publisher's library and the kit, started as the executable starts them before the first
    // scene (the in-level screen's skip button asks the kit for rewarded ads).
    kit_ = std::make_unique<testsupport::KitSession>(*world_, testsupport::KitSession::FastConfig());
    kit_->Start([this] { world_->Step(1.0f / 60.0f); });
    world_->Boot();

    camera_ = engine::Camera::Main();
    ASSERT_TRUE(camera_);
    constexpr int kStart = 60;
    world_->StepFrames(kStart, kDt);
    ASSERT_TRUE(PartView(part));
    devtools::DragDriver drag(*world_);
    devtools::DragResult dropped = drag.DragTo(&PartView(part)->GetGameObject(), place);
    ASSERT_TRUE(dropped.Ok()) << dropped.failure;
    engine::HeadlessHostOptions host;
    host.frames = framesAfter;
    EXPECT_EQ(engine::HeadlessHost(host).Run(*world_), 0);
  }
  ItemView* PartView(const std::string& part) const {
    auto* picture = world_->FindObjectOfType<SlicedObject>();
    if (!picture) return nullptr;
    for (const ItemTriple& t : *picture->ItemControllers()) {
      if (t.View && t.View->Name() == part) return t.View.Get();
    }
    return nullptr;
  }

  engine::ScopedLogCapture log_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<testsupport::KitSession> kit_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(HeadlessPlay, AFixtureScenePlaysThroughAScriptedDrag) {
  ASSERT_NO_FATAL_FAILURE(Play("FixtureThreeParts", "wall", {0, 1.0f, 0}, 36));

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
  ASSERT_NO_FATAL_FAILURE(Play("FixtureGarden", "fence", {0, 0.5f, 0}, 16));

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
