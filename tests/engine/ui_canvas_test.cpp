// How canvases are drawn: over the world (overlays) or sorted among its renderers (camera canvases),
// overlays in sorting order, nested canvases inline or on their own, canvas groups' alpha multiplied
// down the tree, and particle systems in their sibling order.

#include <gtest/gtest.h>

#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "tests/engine/support/ui_scene.hpp"

namespace {

using engine::Color;
using testsupport::Near;
using testsupport::UiScene;

const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kYellow(1, 1, 0), kWhite(1, 1, 1), kMagenta(1, 0, 1);

// A 40 x 40 screen in four rows of 10: a red world sprite over all of it, then per row a different
// rule between canvases and the world.
struct CanvasOrder : ::testing::Test {
  UiScene scene;
  void SetUp() override {
    auto* sprite = scene.world.CreateGameObject("sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, kRed, 40, 40, 1.0f));
    sprite->SetSortingOrder(5);

    // Top row: a camera canvas above the sprite's order; second row: one below it.
    auto* above = scene.MakeCanvas("cameraAbove", 10);
    above->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    above->SetWorldCamera(scene.camera);
    UiScene::MakePanel(above->GetTransform(), "yellow", 0, 30, 40, 10, kYellow);
    auto* below = scene.MakeCanvas("cameraBelow", 0);
    below->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    below->SetWorldCamera(scene.camera);
    UiScene::MakePanel(below->GetTransform(), "hidden", 0, 20, 40, 10, kGreen);

    // Third row: two overlays, the higher order (made first) on top.
    auto* top = scene.MakeCanvas("overlayTop", 1);
    UiScene::MakePanel(top->GetTransform(), "green", 0, 10, 20, 10, kGreen);
    auto* bottom = scene.MakeCanvas("overlayBottom", 0);
    UiScene::MakePanel(bottom->GetTransform(), "blue", 0, 10, 40, 10, kBlue);

    // Bottom row: an overlay with a white panel, a nested canvas drawn inline after it (left), and a
    // nested canvas that sorts on its own below everything (right: the white panel covers it).
    auto* outer = scene.MakeCanvas("outer", 3);
    UiScene::MakePanel(outer->GetTransform(), "white", 0, 0, 40, 10, kWhite);
    auto* inlineCanvas = scene.MakeCanvas("inline", -100, &outer->GetTransform());
    UiScene::MakePanel(inlineCanvas->GetTransform(), "inlineMagenta", 0, 0, 20, 10, kMagenta);
    auto* own = scene.MakeCanvas("own", -1, &outer->GetTransform());
    own->SetOverrideSorting(true);
    UiScene::MakePanel(own->GetTransform(), "ownMagenta", 20, 0, 20, 10, kMagenta);
    scene.world.Step(0.016f);
  }
};

TEST_F(CanvasOrder, CanvasesSortAmongThemselvesAndAgainstTheWorld) {
  scene.Render();
  struct Case {
    const char* rule;
    int x, y;
    Color expected;
  } cases[] = {
      {"camera canvas above the sprite's order", 20, 35, kYellow},
      {"camera canvas below the sprite's order", 20, 25, kRed},
      {"higher overlay order on top", 10, 15, kGreen},
      {"lower overlay over the world", 30, 15, kBlue},
      {"nested canvas without override drawn inline after its parent's panel", 10, 5, kMagenta},
      {"nested canvas overriding sorting drawn by its own lower order", 30, 5, kWhite},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(scene.At(c.x, c.y), c.expected)) << c.rule;
}

TEST_F(CanvasOrder, ACameraCanvasWithoutItsCameraIsDrawnAsAnOverlay) {
  scene.world.Find("cameraBelow")->GetComponent<engine::Canvas>()->SetWorldCamera(nullptr);
  scene.Render();
  EXPECT_TRUE(Near(scene.At(20, 25), kGreen));
}

TEST_F(CanvasOrder, RenderTexturesShowCameraCanvasesButNoOverlays) {
  auto target = std::make_shared<engine::RenderTexture>(40, 40);
  scene.camera->SetTargetTexture(target);
  scene.camera->Render();
  const engine::Framebuffer& fb = target->Surface();
  EXPECT_TRUE(Near(fb.GetPixel(20, 4), kYellow));   // row 35 from the bottom
  EXPECT_TRUE(Near(fb.GetPixel(30, 24), kRed));     // the overlay rows show the world
  EXPECT_TRUE(Near(fb.GetPixel(30, 34), kRed));
}

TEST(CanvasGroups, AlphaMultipliesDownTheTreeAndZeroHidesTheSubtree) {
  UiScene scene;
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* outer = UiScene::MakeRect(canvas->GetTransform(), "outer", 0, 0, 40, 40);
  outer->GetGameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  auto* inner = UiScene::MakePanel(outer->GetTransform(), "inner", 0, 0, 20, 40, kWhite);
  inner->GetGameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  auto* hiddenGroup = UiScene::MakeRect(outer->GetTransform(), "hiddenGroup", 20, 0, 20, 40);
  hiddenGroup->GetGameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
  UiScene::MakePanel(hiddenGroup->GetTransform(), "hiddenChild", 0, 0, 20, 40, kWhite);
  auto* halfPanel = UiScene::MakePanel(outer->GetTransform(), "half", 20, 0, 20, 20, Color(1, 1, 1, 0.5f));
  (void)halfPanel;
  scene.world.Step(0.016f);
  scene.Render();
  EXPECT_TRUE(Near(scene.At(10, 10), Color(0.25f, 0.25f, 0.25f)));  // 0.5 x 0.5 of white over black
  EXPECT_TRUE(Near(scene.At(30, 30), Color(0, 0, 0)));               // alpha 0: nothing of the subtree
  EXPECT_TRUE(Near(scene.At(30, 10), Color(0.25f, 0.25f, 0.25f)));  // the colour's alpha times the group's
}

TEST(CanvasParticles, AParticleSystemInACanvasIsDrawnInItsSiblingOrderNotByTheWorld) {
  UiScene scene;
  auto* canvas = scene.MakeCanvas("canvas", 0);
  UiScene::MakePanel(canvas->GetTransform(), "under", 0, 0, 40, 40, kBlue);
  auto* holder = UiScene::MakeRect(canvas->GetTransform(), "effect", 10, 20, 0, 0);
  auto* particles = holder->GetGameObject().AddComponent<engine::ParticleSystem>();
  particles->SetSprite(engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, kYellow, 10, 10, 1.0f));
  engine::Particle p;
  p.position = holder->GetTransform().Position();  // one particle at the system's own place
  p.size = 20.0f;                                  // canvas units
  p.lifetime = 100.0f;
  p.color = kYellow;
  particles->SetParticles({p});
  UiScene::MakePanel(canvas->GetTransform(), "over", 0, 0, 15, 40, kGreen);
  scene.Render();
  EXPECT_TRUE(Near(scene.At(17, 20), kYellow));  // the particle (20 units wide about x 10) over "under"
  EXPECT_TRUE(Near(scene.At(5, 20), kGreen));    // "over" comes after it among the siblings
  EXPECT_TRUE(Near(scene.At(25, 20), kBlue));    // its right edge at x 20
  EXPECT_TRUE(particles->DrawnByOverlay());
}

TEST(RectMasks, ChildrenShowOnlyInsideEveryMaskAboveThem) {
  UiScene scene;
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* outerMask = UiScene::MakeRect(canvas->GetTransform(), "outerMask", 0, 0, 30, 40);
  outerMask->GetGameObject().AddComponent<engine::RectMask>();
  auto* innerMask = UiScene::MakeRect(outerMask->GetTransform(), "innerMask", 10, 0, 30, 20);
  innerMask->GetGameObject().AddComponent<engine::RectMask>();
  UiScene::MakePanel(innerMask->GetTransform(), "content", -10, 0, 60, 40, kGreen);
  scene.Render();
  EXPECT_TRUE(Near(scene.At(15, 10), kGreen));           // inside both masks
  EXPECT_TRUE(Near(scene.At(5, 10), Color(0, 0, 0)));    // outside the inner one
  EXPECT_TRUE(Near(scene.At(35, 10), Color(0, 0, 0)));   // outside the outer one
  EXPECT_TRUE(Near(scene.At(15, 30), Color(0, 0, 0)));   // above the inner one
  EXPECT_TRUE(Near(scene.At(29, 19), kGreen));           // the last pixel inside both
}

}  // namespace

#include <filesystem>

#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "tests/support/reference_image.hpp"

namespace {

// A scroll view: a masked viewport and a tall column of rows moved up by a scroll offset; rows show
// only inside the viewport, cut through where they cross its edges. Compared with the committed
// picture (every channel within 2), and the clipping checked at the viewport's edges.
TEST(RectMasks, AMaskedScrollOfChildrenMatchesTheReferencePicture) {
  UiScene scene(48, 64);
  scene.camera->SetBackgroundColor(Color(0.3f, 0.1f, 0.1f));
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* viewport = UiScene::MakePanel(canvas->GetTransform(), "viewport", 4, 8, 40, 48, Color(0.1f, 0.1f, 0.15f));
  viewport->GetGameObject().AddComponent<engine::RectMask>();
  auto* content = UiScene::MakeRect(viewport->GetTransform(), "content", 0, 0, 40, 0);
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 1});
  content->SetAnchoredPosition({0, 13});  // scrolled up by 13 units
  auto* column = content->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->SetSpacing(2);
  column->SetPadding({2, 2, 0, 0});
  column->SetChildForceExpandHeight(false);
  for (int i = 0; i < 8; ++i) {
    auto* row = UiScene::MakePanel(content->GetTransform(), "row", 0, 0, 1, 1,
                                   Color(0.2f + 0.1f * i, 0.9f - 0.1f * i, 0.5f));
    row->GetGameObject().AddComponent<engine::LayoutElement>()->SetPreferredHeight(10);
  }
  auto* fitter = content->GetGameObject().AddComponent<engine::ContentSizeFitter>();
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
  scene.world.Step(0.016f);
  scene.Render();
  testsupport::ExpectMatchesReference(
      engine::RenderSystem::Of(scene.world).Screen().ToImage(),
      (std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/engine/fixtures/ui_scroll_reference.png").string());
  EXPECT_FLOAT_EQ(content->GetRect().height, 8 * 10 + 7 * 2.0f);
  // The first row (top at 56 + 13) is cut at the viewport's top edge (56), the sixth (from 9 down
  // to -1) at its bottom edge (8).
  EXPECT_TRUE(Near(scene.At(20, 55), Color(0.3f, 0.8f, 0.5f)));   // the second row, inside, just under the edge
  EXPECT_TRUE(Near(scene.At(20, 57), Color(0.3f, 0.1f, 0.1f)));   // the background above the viewport
  EXPECT_TRUE(Near(scene.At(20, 7), Color(0.3f, 0.1f, 0.1f)));    // below the viewport
  EXPECT_TRUE(Near(scene.At(20, 8), Color(0.7f, 0.4f, 0.5f)));    // the sixth row, just above the bottom edge
}

}  // namespace

#include "engine/ui/image.hpp"

namespace {

// A world renderer that counts how often it is drawn.
class CountingRenderer final : public engine::Renderer {
 public:
  int draws = 0;
  engine::Bounds GetBounds() const override { return engine::Bounds({0, 0, 0}, {100, 100, 0}); }
  void Draw(const engine::RenderContext&) override { ++draws; }
};

// An overlay that hides the whole screen behind an opaque graphic makes the world pass needless, and
// an unchanged screen needless to draw again; every change of what the UI shows must still show.
TEST(CanvasCover, AnOpaqueFullScreenUiSkipsTheWorldAndStaysRightThroughChanges) {
  UiScene scene;
  auto* world = scene.world.CreateGameObject("world")->AddComponent<CountingRenderer>();
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* back = UiScene::MakePanel(canvas->GetTransform(), "back", 0, 0, 40, 40, kBlue);
  auto* icon = UiScene::MakePanel<engine::Image>(canvas->GetTransform(), "icon", 5, 5, 10, 10, Color::White());
  auto texture = std::make_shared<engine::Texture>(engine::RgbaImage(2, 2));
  auto fill = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    engine::RgbaImage image(2, 2);
    for (int i = 0; i < 4; ++i) {
      image.pixels[4 * i] = r;
      image.pixels[4 * i + 1] = g;
      image.pixels[4 * i + 2] = b;
      image.pixels[4 * i + 3] = 255;
    }
    texture->SetImage(std::move(image));
  };
  fill(255, 0, 0);
  icon->SetSprite(engine::Sprite::FromTexture(texture));
  auto* group = UiScene::MakeRect(canvas->GetTransform(), "group", 20, 20, 20, 20);
  auto* groupPanel = UiScene::MakePanel(group->GetTransform(), "groupPanel", 0, 0, 20, 20, kGreen);
  (void)groupPanel;
  auto* groupAlpha = group->GetGameObject().AddComponent<engine::CanvasGroup>();
  scene.world.Step(0.016f);

  scene.Render();
  scene.Render();
  EXPECT_EQ(world->draws, 0);
  EXPECT_TRUE(Near(scene.At(2, 2), kBlue));
  EXPECT_TRUE(Near(scene.At(10, 10), kRed));
  EXPECT_TRUE(Near(scene.At(30, 30), kGreen));

  struct Change {
    const char* what;
    std::function<void()> make;
    int x, y;
    Color expected;
  } changes[] = {
      {"a colour", [&] { back->SetColor(kYellow); }, 2, 2, kYellow},
      {"a rectangle moved", [&] { icon->GetComponent<engine::RectTransform>()->SetAnchoredPosition({25, 5}); }, 30, 10, kRed},
      {"a group's alpha", [&] { groupAlpha->SetAlpha(0.5f); }, 30, 30, Color(0.5f, 1, 0)},
      {"the texels of a texture", [&] { fill(0, 0, 255); }, 30, 10, kBlue},
      {"an object switched off", [&] { group->GetGameObject().SetActive(false); }, 30, 30, kYellow},
  };
  for (const Change& c : changes) {
    c.make();
    scene.Render();
    EXPECT_TRUE(Near(scene.At(c.x, c.y), c.expected)) << c.what;
    scene.Render();  // unchanged now: the same picture
    EXPECT_TRUE(Near(scene.At(c.x, c.y), c.expected)) << c.what << ", drawn again";
  }
  EXPECT_TRUE(Near(scene.At(10, 10), kYellow));  // where the icon stood before it moved
  EXPECT_EQ(world->draws, 0);

  // Once the cover lets the world through, the world is drawn again.
  back->SetColor(Color(1, 1, 0, 0.5f));
  scene.Render();
  EXPECT_EQ(world->draws, 1);
  EXPECT_TRUE(Near(scene.At(2, 2), Color(0.5f, 0.5f, 0)));
}

}  // namespace
