// Frames are drawn band by band (large ones through a scratch band that is streamed out): the result
// must be exactly the renderers drawn one after another over the whole frame, and band framebuffers
// must copy out exactly the rows they are asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

using engine::Framebuffer;
using engine::Pixel;

Pixel Marker(int x, int y, int salt) { return static_cast<Pixel>((y * 1000 + x) * 7 + salt) | 0xFF000000u; }

TEST(BandFramebuffer, StreamsExactlyTheRowsAskedFor) {
  // An odd width, so that rows start at every alignment; the last band is a short one.
  const int w = 37, h = 29, rows = 8;
  Framebuffer band;
  band.ResizeBand(w, h, rows);
  ASSERT_EQ(band.Width(), w);
  ASSERT_EQ(band.Height(), h);
  ASSERT_EQ(band.HeldRows(), rows);
  Framebuffer whole(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) whole.Row(y)[x] = Marker(x, y, 1);
  }
  for (int y0 = 0; y0 < h; y0 += rows) {
    const int y1 = std::min(h, y0 + rows);
    band.MoveBand(y0);
    ASSERT_LE(band.FirstRow(), y0);
    ASSERT_GE(band.FirstRow() + band.HeldRows(), y1);
    for (int y = band.FirstRow(); y < band.FirstRow() + band.HeldRows(); ++y) {
      for (int x = 0; x < w; ++x) band.Row(y)[x] = Marker(x, y, 2);
    }
    whole.StreamRowsFrom(band, y0, y1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(whole.Row(y)[x], Marker(x, y, y < y1 ? 2 : 1)) << "band at " << y0 << ", pixel " << x << ", " << y;
      }
    }
  }
  // Rows the band does not hold, or a band of another surface, copy nothing.
  Framebuffer before = whole;
  band.MoveBand(0);
  whole.StreamRowsFrom(band, 8, 16);
  Framebuffer other;
  other.ResizeBand(w + 1, h, rows);
  whole.StreamRowsFrom(other, 0, 8);
  EXPECT_EQ(whole.Pixels(), before.Pixels());
}

struct FrameCase {
  const char* name;
  int width, height;  // the large one is drawn through the streamed scratch band
};

TEST(BandedFrame, IsTheRenderersDrawnOneAfterAnotherOverTheWholeFrame) {
  const FrameCase cases[] = {{"small frame, drawn in place", 301, 203}, {"large frame, streamed", 1030, 1031}};
  for (const FrameCase& c : cases) {
    engine::World world;
    auto target = std::make_shared<engine::RenderTexture>(c.width, c.height);
    auto* cam = engine::GameObject::Create("camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(c.height / 200.0f);  // 100 pixels per unit
    camera->SetBackgroundColor(engine::Color(0.2f, 0.3f, 0.1f, 1.0f));
    camera->SetTargetTexture(target);
    auto sprite = engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color(0.9f, 0.5f, 0.2f), 70, 45);
    engine::Random random(3);
    const float halfW = c.width / 200.0f, halfH = c.height / 200.0f;
    for (int i = 0; i < 30; ++i) {
      auto* go = engine::GameObject::Create("part");
      // Some cross the frame's edges, all cross band boundaries.
      go->GetTransform().SetPosition({random.Range(-halfW - 0.2f, halfW + 0.2f), random.Range(-halfH - 0.2f, halfH + 0.2f), 0});
      go->GetTransform().SetEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
      go->GetTransform().SetLocalScale({random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f), 1});
      auto* r = go->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(sprite);
      r->SetColor(engine::Color(1, random.Range(0.3f, 1.0f), 1, random.Range(0.4f, 1.0f)));
      r->SetSortingOrder(i);
    }
    world.Step(0.016f);
    camera->Render();

    engine::RenderSystem& rs = engine::RenderSystem::Of(world);
    Framebuffer expected(c.width, c.height);
    expected.Clear(camera->BackgroundColor());
    engine::CameraView view = camera->MakeView(c.width, c.height);
    for (engine::Renderer* r : rs.DrawList(*camera, c.width, c.height)) {
      r->Draw(engine::RenderContext{expected, view, nullptr, false, engine::PixelClip::Whole(c.width, c.height)});
    }
    const Framebuffer& drawn = target->Surface();
    const Pixel background = engine::pixel::FromColor(camera->BackgroundColor());
    int differing = 0, painted = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        differing += drawn.Row(y)[x] != expected.Row(y)[x];
        painted += drawn.Row(y)[x] != background;
      }
    }
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_GT(painted, c.width * c.height / 10) << c.name;
  }
}

}  // namespace
