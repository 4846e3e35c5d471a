// UI benchmarks: a full 1080x1920 UI screen (40 images: an opaque background, 14 sliced panels, 5
// icons and a vertical layout group of 20 rows; 30 labels of about 20 glyphs on the rows and panels)
// rendered to the screen: with every pixel drawn again each frame, with one icon moving, and with
// nothing changed; and the rebuild of a layout of 200 elements.

#include <benchmark/benchmark.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/text_label.hpp"
#include "engine/ui/vertical_layout_group.hpp"

namespace {

// The safe area covers the whole screen, and the size equals the reference resolution UiScreen
// gives its scaler, so one canvas unit there is one pixel.
engine::WorldOptions Portrait() {
  engine::WorldOptions o;
  o.screen.width = 1080;
  o.screen.height = 1920;
  o.screen.safeArea = engine::Rect(0, 0, 1080, 1920);
  return o;
}

// A rounded panel picture of 64 x 64 texels with a border of 20, for slicing; and a round icon.
std::shared_ptr<engine::Sprite> PanelSprite() {
  const int n = 64;
  engine::RgbaImage image(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance from the texel to the inner square 20..43, zero inside it. Both sides mirror: x =
      // 0 and x = 63 each give dx = 20.
      float dx = std::max(0.0f, std::max(20.0f - x, x - 43.0f)), dy = std::max(0.0f, std::max(20.0f - y, y - 43.0f));
      // Full alpha up to a distance of 19.5, then a ramp one texel wide that smooths the curve.
      // The corner (0, 0) is 28.3 away and comes out transparent; the middle of a side, (0, 32),
      // is 20 away and gets 0.5, stored as 127.
      float a = engine::Mathf::Clamp01(20.5f - std::sqrt(dx * dx + dy * dy));
      std::uint8_t* p = image.At(x, y);
      p[0] = 240;
      p[1] = static_cast<std::uint8_t>(200 + y / 2);
      p[2] = 180;
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
  }
  auto sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(std::move(image)),
                                                 engine::Rect(0, 0, n, n), engine::Vector2{0.5f, 0.5f}, 100.0f);
  // The border equals the corner radius, so slicing stretches only the straight 24 texels in the
  // middle (64 - 2 * 20) and keeps the corners round.
  sprite->SetBorder({20, 20, 20, 20});
  return sprite;
}

// Both anchors and the pivot sit on the parent's (0, 0) corner, so x and y are the offset of the
// element's own corner and the size delta is its full size. With anchors set apart the same delta
// would be added to the parent's size instead.
engine::RectTransform* Rect(engine::Transform& parent, float x, float y, float w, float h) {
  auto* rect = engine::GameObject::Create("element", parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({w, h});
  return rect;
}

// Builds on Rect and adds the image to the same object. A null sprite is accepted, and the
// background and the rows use it for plain coloured rectangles.
engine::Image* Put(engine::Transform& parent, float x, float y, float w, float h, std::shared_ptr<engine::Sprite> sprite,
                   engine::ImageType type, engine::Color color) {
  auto* image = Rect(parent, x, y, w, h)->GetGameObject().AddComponent<engine::Image>();
  image->SetSprite(std::move(sprite));
  image->SetType(type);
  image->SetColor(color);
  return image;
}

struct UiScreen {
  // The world is a member so that it outlives the constructor: the two pointers below refer to
  // components inside it and are valid only as long as this struct.
  engine::World world{Portrait()};
  engine::RectTransform* moving = nullptr;
  engine::Image* background = nullptr;

  UiScreen() {
    auto* cam = world.CreateGameObject("camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    auto* canvasObject = world.CreateGameObject("canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    engine::Transform& root = canvasObject->GetTransform();
    auto panel = PanelSprite();
    auto icon = engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color(0.9f, 0.5f, 0.2f), 128, 128);
    using engine::ImageType;
    // An opaque background, 14 sliced panels, 5 icons, 20 rows in a layout group: 40 images.
    background = Put(root, 0, 0, 1080, 1920, nullptr, ImageType::Simple, engine::Color(0.3f, 0.4f, 0.6f));
    std::vector<engine::Transform*> labelled;
    for (int i = 0; i < 14; ++i) {
      // Three columns 340 apart and rows 140 apart: panel 4 is in column 1, row 1, at (380, 1440).
      // The alpha of 0.9 means that panels are blended with the background.
      auto* p = Put(root, 40.0f + (i % 3) * 340, 1300.0f + (i / 3) * 140, 320, 120, panel, ImageType::Sliced,
                    engine::Color(1, 1, 1, 0.9f));
      // Ten panels here and the 20 rows below give the 30 labels.
      if (i < 10) labelled.push_back(&p->GetTransform());
    }
    for (int i = 0; i < 5; ++i) {
      auto* image = Put(root, 60.0f + i * 160, 1160, 128, 128, icon, ImageType::Simple, engine::Color::White());
      // The first icon starts at (60, 1160), the position BM_UiScreenOneMoving counts on from.
      if (i == 0) moving = image->GetComponent<engine::RectTransform>();
    }
    auto* list = Rect(root, 40, 40, 1000, 1080);
    auto* group = list->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    // With 48 per row, the list needs 20 * 48 + 19 * 6 = 1074 of its 1080 units, so every row
    // fits. Forced expansion is off so that the rest is not shared out among the rows.
    group->SetSpacing(6);
    group->SetChildForceExpandHeight(false);
    for (int i = 0; i < 20; ++i) {
      // Position and size are placeholders, as the row is laid out by the group. Odd rows have an
      // alpha of 0.8, so opaque and blended rows alternate.
      auto* row = Put(list->GetTransform(), 0, 0, 1, 1, nullptr, ImageType::Simple,
                      engine::Color(0.95f, 0.95f, 0.9f, i % 2 ? 0.8f : 1.0f));
      row->GetGameObject().AddComponent<engine::LayoutElement>()->SetPreferredHeight(48);
      labelled.push_back(&row->GetTransform());
    }
    for (std::size_t i = 0; i < labelled.size(); ++i) {
      auto* rect = engine::GameObject::Create("label", *labelled[i])->AddComponent<engine::RectTransform>();
      // Anchors on opposite corners make the label follow its parent's size, less 16 units in
      // width. A row's size is not known yet here, so a fixed size would not do.
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      rect->SetSizeDelta({-16, 0});
      auto* label = rect->GetGameObject().AddComponent<engine::TextLabel>();
      // The number makes each text different. "Level 1: the garden gate" has 20 visible glyphs and
      // four spaces.
      label->SetText("Level " + std::to_string(i + 1) + ": the garden gate");
      label->SetFontSize(28);
      label->SetColor(engine::Color(0.1f, 0.1f, 0.2f));
      label->SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    // The first step and the first drawing happen here, outside the timing, so the benchmarks
    // start from a laid-out screen that has been drawn once. Their loops then call RenderScreen
    // without stepping the world.
    world.Step(1.0f / 60.0f);
    engine::RenderSystem::Of(world).RenderScreen();
  }
};

// Every pixel drawn again each frame: the background's colour changes.
void BM_UiScreenFullRedraw(benchmark::State& state) {
  UiScreen screen;
  auto& render = engine::RenderSystem::Of(screen.world);
  int n = 0;
  for (auto _ : state) {
    // The two blues are far enough apart to survive rounding to 8 bits (0.6 * 255 = 153, 0.61 *
    // 255 = 155.6), and alternating them makes the value differ from the previous pass.
    screen.background->SetColor(++n % 2 ? engine::Color(0.3f, 0.4f, 0.6f) : engine::Color(0.3f, 0.4f, 0.61f));
    benchmark::DoNotOptimize(render.RenderScreen().Pixels().data());
  }
}
BENCHMARK(BM_UiScreenFullRedraw)->Unit(benchmark::kMillisecond);

// One icon moving: only where it was and where it is are drawn again.
void BM_UiScreenOneMoving(benchmark::State& state) {
  UiScreen screen;
  auto& render = engine::RenderSystem::Of(screen.world);
  float x = 60;
  for (auto _ : state) {
    // Runs through 60 to 71 and back to 60. Even the jump back is just 11 units, so the 128-unit
    // icon overlaps its old place on every pass.
    x = x > 70 ? 60 : x + 1;
    screen.moving->SetAnchoredPosition({x, 1160});
    benchmark::DoNotOptimize(render.RenderScreen().Pixels().data());
  }
}
BENCHMARK(BM_UiScreenOneMoving)->Unit(benchmark::kMillisecond);

// The floor for the two benchmarks above: no setter runs between the calls, so the time is what
// RenderScreen costs by itself.
void BM_UiScreenUnchanged(benchmark::State& state) {
  UiScreen screen;
  auto& render = engine::RenderSystem::Of(screen.world);
  for (auto _ : state) benchmark::DoNotOptimize(render.RenderScreen().Pixels().data());
}
BENCHMARK(BM_UiScreenUnchanged)->Unit(benchmark::kMillisecond);

// Needs no camera, since nothing is drawn: the loop times one height change and the rebuild that
// follows.
void BM_LayoutRebuild200(benchmark::State& state) {
  engine::World world(Portrait());
  auto* canvasObject = world.CreateGameObject("canvas");
  canvasObject->AddComponent<engine::RectTransform>();
  canvasObject->AddComponent<engine::Canvas>();
  auto* list = Rect(canvasObject->GetTransform(), 0, 0, 1000, 1900);
  auto* group = list->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  group->SetSpacing(2);
  std::vector<engine::LayoutElement*> elements;
  for (int i = 0; i < 200; ++i) {
    auto* e = Rect(list->GetTransform(), 0, 0, 1, 1)->GetGameObject().AddComponent<engine::LayoutElement>();
    e->SetPreferredHeight(5);
    e->SetMinHeight(2);
    elements.push_back(e);
  }
  int n = 0;
  for (auto _ : state) {
    // The index uses n before the increment and the height uses it after, an order C++17
    // guarantees for a call. Heights cycle through 4, 5 and 6, and because 200 is not a multiple
    // of 3 an element gets another height on each return: element 0 gets 5, then 4.
    elements[static_cast<std::size_t>(n++ % 200)]->SetPreferredHeight(static_cast<float>(4 + n % 3));
    // Rebuilding within the call keeps the cost inside the iteration, as this loop never steps the
    // world.
    engine::LayoutRebuilder::RebuildImmediate(*list);
  }
}
BENCHMARK(BM_LayoutRebuild200)->Unit(benchmark::kMicrosecond);

}  // namespace
