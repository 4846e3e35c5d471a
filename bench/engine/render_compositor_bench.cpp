// Compositing benchmark: a 1080x1920 frame with 100 alpha-blended, rotated 256x256 sprites drawn at
// one texel per pixel, half of them shown only inside a large sprite mask. Each iteration is one
// whole camera render: clear, sort, mask rasterising and drawing. The same picture at 540x960 is the
// screenshot that the PNG writing is timed on.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/band_workers.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/compositor.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/sprite_mask.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

// A picture like a cut puzzle part: colour gradients, an opaque rounded body with a soft edge and
// transparent corners.
std::shared_ptr<engine::Sprite> PartSprite() {
  const int n = 256;
  engine::RgbaImage image(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      float d = std::pow(std::pow(std::fabs(u), 4.0f) + std::pow(std::fabs(v), 4.0f), 0.25f);
      float a = engine::Mathf::Clamp01((1.0f - d) * 20.0f);
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(255 - (x + y) / 2);
      p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  }
  return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(std::move(image)),
                                          engine::Rect(0, 0, n, n), engine::Vector2{0.5f, 0.5f}, 100.0f);
}

struct Scene {
  engine::World world;
  std::shared_ptr<engine::RenderTexture> target;
  engine::Camera* camera = nullptr;

  // The view is the same at every size: a smaller target shows the sprites smaller.
  explicit Scene(int width = 1080, int height = 1920) : target(std::make_shared<engine::RenderTexture>(width, height)) {
    auto* cam = engine::GameObject::Create("camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(9.6f);  // 100 pixels per unit on 1920 rows
    camera->SetTargetTexture(target);
    auto sprite = PartSprite();
    engine::Random random(7);
    for (int i = 0; i < 100; ++i) {
      auto* go = engine::GameObject::Create("part");
      go->GetTransform().SetPosition({random.Range(-4.5f, 4.5f), random.Range(-8.5f, 8.5f), 0});
      go->GetTransform().SetEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
      auto* r = go->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(sprite);
      r->SetColor(engine::Color(1, 1, 1, random.Range(0.5f, 1.0f)));
      r->SetSortingOrder(i);
      if (i % 2 == 0) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    }
    auto* mask = engine::GameObject::Create("mask");
    mask->AddComponent<engine::SpriteMask>()->SetSprite(
        engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color::White(), 900, 1600));
    world.Step(0.016f);
  }
};

// `threads` draw the frame's bands: 1 is the main thread alone (one core).
void RenderFrame(benchmark::State& state, engine::SpanKernel kernel, int threads = 1) {
  Scene scene;
  engine::RenderSystem::Of(scene.world).SetBandThreads(threads);
  state.counters["threads"] = threads;
  engine::Compositor::SetKernel(kernel);
  for (auto _ : state) {
    scene.camera->Render();
    benchmark::DoNotOptimize(scene.target->Surface().Row(960));
  }
  engine::Compositor::SetKernel(nullptr);
  state.SetItemsProcessed(state.iterations());
}

void BM_Composite1080x1920_100Sprites_Best(benchmark::State& state) { RenderFrame(state, engine::BestSpanKernel()); }
void BM_Composite1080x1920_100Sprites_Portable(benchmark::State& state) {
  RenderFrame(state, &engine::BlendSpanPortable);
}

// The bands drawn by the render system's pool (one thread per core, at most 4).
void BM_Composite1080x1920_100Sprites_BandThreads(benchmark::State& state) {
  RenderFrame(state, engine::BestSpanKernel(), engine::BandWorkers::DefaultThreads());
}

BENCHMARK(BM_Composite1080x1920_100Sprites_Best)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite1080x1920_100Sprites_BandThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Composite1080x1920_100Sprites_Portable)->Unit(benchmark::kMillisecond);

// A 540x960 screenshot written as a PNG file: straight alpha, encoding, a temporary file and a rename.
void BM_WritePng540x960(benchmark::State& state) {
  Scene scene(540, 960);
  scene.camera->Render();
  const auto path = std::filesystem::temp_directory_path() / ("engine-bench-" + std::to_string(::getpid()) + ".png");
  for (auto _ : state) {
    if (!scene.target->Surface().WritePng(path)) state.SkipWithError("the PNG was not written");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_WritePng540x960)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The span loop alone: one 256-pixel run across a rotated texture, again and again.
void SpanLoop(benchmark::State& state, engine::SpanKernel kernel) {
  auto sprite = PartSprite();
  const auto& samples = sprite->GetTexture()->GetSamples();
  std::vector<engine::Pixel> row(256, engine::pixel::Pack(40, 50, 60, 255));
  engine::SpanJob job;
  job.texels = samples.texels.data();
  job.columnPairs = samples.columnPairs.data();
  job.stride = samples.width;
  job.maxX = samples.width - 2;
  job.maxY = samples.height - 2;
  job.u = 1 << 16;
  job.v = 128 << 16;
  job.du = static_cast<std::int32_t>(0.8 * 65536);
  job.dv = static_cast<std::int32_t>(-0.4 * 65536);
  job.tint[3] = 200;
  job.tinted = true;
  job.dst = row.data();
  job.count = 256;
  for (auto _ : state) {
    kernel(job);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * 256);
}
void BM_SpanLoop_Best(benchmark::State& state) { SpanLoop(state, engine::BestSpanKernel()); }
void BM_SpanLoop_Portable(benchmark::State& state) { SpanLoop(state, &engine::BlendSpanPortable); }
BENCHMARK(BM_SpanLoop_Best);
BENCHMARK(BM_SpanLoop_Portable);
}  // namespace
