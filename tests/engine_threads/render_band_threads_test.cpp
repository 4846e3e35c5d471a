// A frame's bands drawn by the render system's pool of threads: every thread count gives exactly
// the pixels of the main thread drawing alone, for frames drawn in place and frames streamed through
// scratch bands, with masks (inside and outside) and particles, render after render.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/band_workers.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/sprite_mask.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

// One fixed scene that can be rendered many times. The constructor builds it and advances the
// world; Render only draws, so any difference between two results comes from the thread count and
// not from movement. The world is the first member because the objects created in the constructor
// need one to exist.
struct Frame {
  engine::World world;
  std::shared_ptr<engine::RenderTexture> target;
  engine::Camera* camera = nullptr;

  Frame(int width, int height) : target(std::make_shared<engine::RenderTexture>(width, height)) {
    auto* cam = engine::GameObject::Create("camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    // Half the view's height at 100 pixels to the unit: 517 pixels give 2.585, the same as halfH
    // below, so the parts are scattered over just the visible area.
    camera->SetOrthographicSize(height / 200.0f);
    camera->SetBackgroundColor(engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    camera->SetTargetTexture(target);
    auto ellipse = engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color(0.9f, 0.6f, 0.2f), 90, 60);
    auto box = engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color(0.3f, 0.8f, 0.5f), 50, 80);
    // The fixed seed gives the same scene on every run, so a failure can be repeated.
    engine::Random random(11);
    const float halfW = width / 200.0f, halfH = height / 200.0f;
    for (int i = 0; i < 40; ++i) {
      auto* go = engine::GameObject::Create("part");
      go->GetTransform().SetPosition({random.Range(-halfW, halfW), random.Range(-halfH, halfH), 0});
      go->GetTransform().SetEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
      go->GetTransform().SetLocalScale({random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f), 1});
      auto* r = go->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(i % 2 ? ellipse : box);
      r->SetColor(engine::Color(1, random.Range(0.3f, 1.0f), 1, random.Range(0.4f, 1.0f)));
      // Each part has its own order and is partly see-through at most alphas, so blending in a
      // different order would change the pixels.
      r->SetSortingOrder(i);
      // The remainder picks the masking: 0 ignores the mask, 1 shows inside it and 2 outside it,
      // so 14, 13 and 13 of the 40 parts.
      if (i % 3 == 1) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
      if (i % 3 == 2) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
    }
    auto* mask = engine::GameObject::Create("mask");
    mask->GetTransform().SetEulerAngles({0, 0, 20});
    mask->GetTransform().SetLocalScale({halfW * 1.2f, halfH * 0.8f, 1});
    mask->AddComponent<engine::SpriteMask>()->SetSprite(
        engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color::White(), 100, 100));
    auto* sparks = engine::GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
    // Falls in the middle of the sprites' orders 0 to 39, so particles are drawn both over and
    // under sprites.
    sparks->SetSortingOrder(20);
    sparks->Emit(200);
    world.Step(0.016f);
    world.Step(0.1f);  // the particles spread out
  }

  // Returns a copy of the pixels, so an earlier result stays valid when the same target is drawn
  // again.
  std::vector<engine::Pixel> Render(int threads) {
    engine::RenderSystem::Of(world).SetBandThreads(threads);
    camera->Render();
    return target->Surface().Pixels();
  }
};

TEST(BandThreads, EveryThreadCountDrawsThePixelsOfTheMainThreadAlone) {
  const std::pair<int, int> sizes[] = {{301, 517}, {1030, 1031}};  // drawn in place; streamed
  for (auto [w, h] : sizes) {
    Frame frame(w, h);
    const std::vector<engine::Pixel> alone = frame.Render(1);
    int painted = 0;
    // Counts the pixels that differ from the first one. More than a tenth must do so, since two
    // empty frames would also compare equal.
    for (engine::Pixel p : alone) painted += p != alone.front();
    EXPECT_GT(painted, w * h / 10) << "the frame shows something";
    // Going from 1 to 4, then 3, then 4 again makes the same render system both lower and raise
    // its thread count between frames.
    for (int threads : {4, 3, 4}) {
      // The comparison is exact, with no tolerance for rounding at the edges of bands.
      EXPECT_TRUE(frame.Render(threads) == alone) << w << "x" << h << " with " << threads << " threads";
    }
  }
}

TEST(BandThreads, ThePoolRunsEachJobOnceOnEveryRunAndCarriesOnAfterAFailure) {
  engine::BandWorkers workers(4);
  ASSERT_EQ(workers.Threads(), 4);
  for (int run = 0; run < 50; ++run) {
    // Gives 1 to 37 jobs and then starts again at 1, which covers fewer jobs than threads as well
    // as many more.
    const int count = 1 + run % 37;
    std::vector<int> done(static_cast<std::size_t>(count), 0);  // each job writes only its own entry
    workers.Run(count, [&](int index, int thread) {
      ASSERT_GE(thread, 0);
      ASSERT_LT(thread, 4);
      // Counted before the throw below, so the failing job is still recorded as having run.
      ++done[static_cast<std::size_t>(index)];
      // Happens in each run with at least 6 jobs. Nothing here catches it, so the test also
      // requires that Run does not let the exception out.
      if (index == 5) throw std::runtime_error("job 5 fails");
    });
    // Reading the entries without a lock relies on Run returning only after its last job. A
    // skipped job would show as 0 and a repeated one as 2.
    EXPECT_EQ(done, std::vector<int>(static_cast<std::size_t>(count), 1)) << "run " << run;
  }
  EXPECT_GE(engine::BandWorkers::DefaultThreads(), 1);
  EXPECT_LE(engine::BandWorkers::DefaultThreads(), 4);
}

}  // namespace
