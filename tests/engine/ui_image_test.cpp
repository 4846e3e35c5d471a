// Images: simple (with and without the sprite's aspect), sliced by the sprite's border, filled
// horizontally, vertically and radially; raw images of textures and render targets; a canvas of them
// against a committed reference picture; a border that does not fit its sprite.
//
// Reference tolerance: every channel within 2 of the reference (the compositor's integer arithmetic
// is the same everywhere; the margin absorbs float rounding of span ends). PUZZLE_UPDATE_REFERENCE=1
// rewrites the references after an intended change.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include <nlohmann/json.hpp>

#include "engine/render/render_texture.hpp"
#include "engine/render/sprite_loader.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "tests/engine/support/ui_scene.hpp"
#include "tests/support/reference_image.hpp"

namespace {

using engine::Color;
using engine::Image;
using engine::ImageType;
using testsupport::Near;
using testsupport::UiScene;

const std::filesystem::path kFixtures = std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/engine/fixtures";
const Color kCorner(1, 0, 0), kEdge(0, 0.8f, 0), kCentre(0, 0, 1), kBlack(0, 0, 0);

// 12 x 12 texels with a border of 4: red corners, green edges, a blue centre.
std::shared_ptr<engine::Sprite> Frame() {
  engine::RgbaImage image(12, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
      Color c = edgeX && edgeY ? kCorner : (edgeX || edgeY) ? kEdge : kCentre;
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(c.r * 255);
      p[1] = static_cast<std::uint8_t>(c.g * 255);
      p[2] = static_cast<std::uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  auto sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(std::move(image)),
                                                 engine::Rect(0, 0, 12, 12), engine::Vector2{0.5f, 0.5f}, 100.0f);
  EXPECT_TRUE(sprite->SetBorder({4, 4, 4, 4}));
  return sprite;
}

// A horizontal ramp from black to white, 20 x 10 texels (so fills and aspect show which part drew).
std::shared_ptr<engine::Sprite> Ramp() {
  engine::RgbaImage image(20, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(x * 255 / 19);
      p[3] = 255;
    }
  }
  return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(std::move(image)), engine::Rect(0, 0, 20, 10),
                                          engine::Vector2{0.5f, 0.5f}, 100.0f);
}

Image* Put(engine::Canvas& canvas, const char* name, float x, float y, float w, float h, std::shared_ptr<engine::Sprite> s,
           ImageType type = ImageType::Simple) {
  auto* image = UiScene::MakePanel<Image>(canvas.GetTransform(), name, x, y, w, h, Color::White());
  image->SetSprite(std::move(s));
  image->SetType(type);
  return image;
}

TEST(Images, SlicedImagesKeepTheirCornersAndStretchTheRest) {
  UiScene scene(64, 64);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  Put(*canvas, "panel", 2, 2, 40, 24, Frame(), ImageType::Sliced);
  // A rectangle narrower than its two corners shrinks them together.
  Put(*canvas, "narrow", 50, 2, 6, 30, Frame(), ImageType::Sliced);
  scene.Render();
  struct Case {
    const char* where;
    int x, y;
    Color expected;
  } cases[] = {
      {"lower-left corner", 3, 3, kCorner},     {"upper-right corner", 40, 24, kCorner},
      {"bottom edge stretched", 22, 3, kEdge},  {"left edge stretched", 3, 14, kEdge},
      {"centre stretched", 22, 14, kCentre},    {"outside", 43, 14, kBlack},
      {"narrow: corner of 3", 50, 3, kCorner},  {"narrow: left edge", 50, 17, kEdge},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(scene.At(c.x, c.y), c.expected, 0.03f)) << c.where;
  // The corners stay 4 pixels wide: pixel 5 is the corner's last, pixel 6 the edge's first (its
  // texels stretched eightfold, so the bilinear blend with the corner reaches half a texel, four
  // pixels, into the edge: pixel 10 on is pure edge).
  EXPECT_TRUE(Near(scene.At(5, 3), kCorner, 0.03f));
  EXPECT_GT(scene.At(6, 3).g, 0.2f);
  EXPECT_TRUE(Near(scene.At(10, 3), kEdge, 0.03f));
}

TEST(Images, FillsShowThePartFromTheirOrigin) {
  struct Case {
    const char* rule;
    engine::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    // Points (x, y inside a 20 x 20 image at the screen's origin) that must show, and that must not.
    std::vector<std::pair<int, int>> shown, hidden;
  } cases[] = {
      {"horizontal from the left", engine::FillMethod::Horizontal, 0, 0.5f, true, {{1, 10}, {9, 10}}, {{10, 10}, {18, 10}}},
      {"horizontal from the right", engine::FillMethod::Horizontal, 1, 0.25f, true, {{16, 10}, {19, 10}}, {{14, 10}, {2, 10}}},
      {"vertical from the top", engine::FillMethod::Vertical, 1, 0.25f, true, {{10, 19}, {10, 16}}, {{10, 14}, {10, 2}}},
      {"radial from the top, clockwise, a quarter", engine::FillMethod::Radial360, 2, 0.25f, true,
       {{13, 17}, {17, 13}}, {{3, 17}, {17, 3}, {3, 3}}},
      {"radial from the top, counter-clockwise, a quarter", engine::FillMethod::Radial360, 2, 0.25f, false,
       {{3, 17}, {7, 13}}, {{13, 17}, {17, 3}, {3, 3}}},
      {"radial from the bottom, clockwise, five eighths", engine::FillMethod::Radial360, 0, 0.625f, true,
       {{3, 3}, {3, 17}, {14, 18}, {12, 19}}, {{17, 3}, {17, 8}, {18, 14}}},
      {"empty", engine::FillMethod::Radial360, 0, 0.0f, true, {}, {{10, 10}}},
  };
  for (const Case& c : cases) {
    UiScene scene(20, 20);
    auto* canvas = scene.MakeCanvas("canvas", 0);
    Image* image = Put(*canvas, "fill", 0, 0, 20, 20, nullptr, ImageType::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    image->SetFillClockwise(c.clockwise);
    scene.Render();
    for (auto [x, y] : c.shown) EXPECT_TRUE(Near(scene.At(x, y), Color::White())) << c.rule << " at " << x << ", " << y;
    for (auto [x, y] : c.hidden) EXPECT_TRUE(Near(scene.At(x, y), kBlack)) << c.rule << " at " << x << ", " << y;
  }
}

TEST(Images, PreserveAspectFitsTheSpriteInsideItsRectangleByThePivot) {
  UiScene scene(40, 40);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  Image* image = Put(*canvas, "ramp", 0, 0, 40, 40, Ramp());
  image->SetPreserveAspect(true);  // 20 x 10 in 40 x 40: 40 x 20, centred vertically by the pivot
  image->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
  image->GetComponent<engine::RectTransform>()->SetAnchoredPosition({20, 20});
  scene.Render();
  EXPECT_TRUE(Near(scene.At(37, 20), Color::White(), 0.06f));  // the ramp's bright end reaches the right edge
  EXPECT_TRUE(Near(scene.At(20, 35), kBlack));                   // above the fitted strip
  EXPECT_TRUE(Near(scene.At(20, 5), kBlack));                    // below it
  EXPECT_GT(scene.At(20, 20).r, 0.4f);
  // Without it the ramp fills the square.
  image->SetPreserveAspect(false);
  scene.Render();
  EXPECT_GT(scene.At(30, 35).r, 0.6f);
}

TEST(Images, AnImageWithoutASpriteDrawsItsColourAndTheNativeSizeIsTheSprites) {
  UiScene scene(20, 20);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  Image* image = Put(*canvas, "plain", 0, 0, 10, 10, nullptr);
  image->SetColor(Color(0, 1, 0, 0.5f));
  scene.Render();
  EXPECT_TRUE(Near(scene.At(5, 5), Color(0, 0.5f, 0)));
  EXPECT_TRUE(Near(scene.At(15, 15), kBlack));
  // Sprites of 50 pixels per unit show two canvas units per texel.
  image->SetSprite(std::make_shared<engine::Sprite>(Ramp()->GetTexture(), engine::Rect(0, 0, 20, 10),
                                                    engine::Vector2{0.5f, 0.5f}, 50.0f));
  image->SetNativeSize();
  EXPECT_FLOAT_EQ(image->GetComponent<engine::RectTransform>()->GetRect().width, 40.0f);
  EXPECT_FLOAT_EQ(image->GetComponent<engine::RectTransform>()->GetRect().height, 20.0f);
}

TEST(RawImages, ShowATexturePartOrWhatACameraRendered) {
  UiScene scene(40, 20);
  // A second camera renders a green background into a render texture.
  auto* other = scene.world.CreateGameObject("thumbnail camera")->AddComponent<engine::Camera>();
  other->SetMain(false);
  other->SetBackgroundColor(Color(0, 1, 0));
  auto target = std::make_shared<engine::RenderTexture>(8, 8);
  other->SetTargetTexture(target);
  other->Render();
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* thumb = UiScene::MakePanel<engine::RawImage>(canvas->GetTransform(), "thumb", 0, 0, 20, 20, Color::White());
  thumb->SetRenderTexture(target);
  // The right half of the ramp: its brightest texels fill the second image.
  auto* half = UiScene::MakePanel<engine::RawImage>(canvas->GetTransform(), "half", 20, 0, 20, 20, Color::White());
  half->SetTexture(Ramp()->GetTexture());
  half->SetUvRect({0.5f, 0, 0.5f, 1});
  scene.Render();
  EXPECT_TRUE(Near(scene.At(10, 10), Color(0, 1, 0)));
  EXPECT_GT(scene.At(21, 10).r, 0.45f);  // starts at the ramp's middle, not its black end
  EXPECT_TRUE(Near(scene.At(37, 10), Color::White(), 0.06f));
}

TEST(SpriteBorders, ABorderLargerThanItsSpriteIsClampedWithAnErrorNamingIt) {
  engine::ScopedLogCapture log;
  auto sprite = engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, Color::White(), 12, 10);
  sprite->SetAssetIdentity("UI/button", "button");
  EXPECT_FALSE(sprite->SetBorder({9, -2, 3, 4}));
  EXPECT_TRUE(log.Contains("Sprite \"button\": border (9, -2, 3, 4) does not fit its 12 x 10 texels; clamped to (9, 0, 3, 4)"))
      << (log.Entries().empty() ? "" : log.Entries().back().message);
  EXPECT_FALSE(sprite->SetBorder({12, 0, 12, 0}));
  EXPECT_FLOAT_EQ(sprite->Border().x, 6.0f);
  EXPECT_FLOAT_EQ(sprite->Border().z, 6.0f);
  // Sprite files give it as [left, bottom, right, top]; one that does not fit loads clamped, one that
  // is not four numbers refuses the file.
  std::string error;
  auto loaded = engine::SpriteLoader::FromJson(
      nlohmann::json::parse(R"({"shape":"rectangle","width":16,"height":8,"border":[4,2,20,3]})"), "", "panel.sprite", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_FLOAT_EQ(loaded->Border().y, 2.0f);
  EXPECT_FLOAT_EQ(loaded->Border().x + loaded->Border().z, 16.0f);
  EXPECT_TRUE(log.Contains("Sprite \"panel.sprite\": border (4, 2, 20, 3) does not fit"));
  EXPECT_FALSE(engine::SpriteLoader::FromJson(
      nlohmann::json::parse(R"({"shape":"rectangle","width":16,"height":8,"border":[4,2]})"), "", "bad.sprite", &error));
  EXPECT_EQ(error, "bad.sprite: sprite key \"border\" must be [left, bottom, right, top]");
  // A sliced image of it still draws.
  UiScene scene(20, 20);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  Put(*canvas, "button", 0, 0, 20, 20, sprite, ImageType::Sliced);
  scene.Render();
  EXPECT_TRUE(Near(scene.At(10, 10), Color::White()));
}

// One small screen of sliced and filled images under a half-transparent group, against the
// committed picture.
TEST(Images, ACanvasOfSlicedAndFilledImagesMatchesTheReferencePicture) {
  UiScene scene(64, 64);
  scene.camera->SetBackgroundColor(Color(0.15f, 0.15f, 0.2f));
  auto* canvas = scene.MakeCanvas("canvas", 0);
  Put(*canvas, "panel", 2, 34, 60, 28, Frame(), ImageType::Sliced);
  Image* bar = Put(*canvas, "bar", 2, 24, 60, 8, Ramp(), ImageType::Filled);
  bar->SetFillAmount(0.7f);
  Image* dial = Put(*canvas, "dial", 4, 2, 20, 20, Frame(), ImageType::Filled);
  dial->SetFillMethod(engine::FillMethod::Radial360);
  dial->SetFillOrigin(2);
  dial->SetFillAmount(0.6f);
  auto* group = UiScene::MakeRect(canvas->GetTransform(), "faded", 28, 2, 34, 20);
  group->GetGameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  auto* inner = UiScene::MakePanel<Image>(group->GetTransform(), "framed", 0, 0, 34, 20, Color(1, 0.9f, 0.6f));
  inner->SetSprite(Frame());
  inner->SetType(ImageType::Sliced);
  inner->SetFillCenter(false);
  scene.Render();
  testsupport::ExpectMatchesReference(engine::RenderSystem::Of(scene.world).Screen().ToImage(),
                                      (kFixtures / "ui_images_reference.png").string());
}

}  // namespace
