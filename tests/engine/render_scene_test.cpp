// A small scene of solid-shape sprites on the three project sorting layers, with a mask, rendered
// into a render texture and compared with the committed reference picture.
//
// Tolerance: every channel of every pixel within 2 of the reference (the compositor's integer
// arithmetic is the same on every path; the margin only absorbs float rounding of span ends between
// compilers). Set PUZZLE_UPDATE_REFERENCE=1 to rewrite the reference after an intended change.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/render_texture.hpp"
#include "tests/support/reference_image.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_loader.hpp"
#include "engine/render/sprite_mask.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

using engine::Color;
using engine::Vector3;

const std::filesystem::path kReference = std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/engine/fixtures/render_scene_reference.png";

std::shared_ptr<engine::Sprite> Shape(const char* json) {
  std::string error;
  auto sprite = engine::SpriteLoader::FromJson(nlohmann::json::parse(json), "", "test sprite", &error);
  EXPECT_TRUE(sprite) << error;
  return sprite;
}

engine::SpriteRenderer* Put(const char* name, std::shared_ptr<engine::Sprite> sprite, const char* layer, int order,
                            Vector3 position, float degrees = 0.0f, Vector3 scale = Vector3::One()) {
  auto* go = engine::GameObject::Create(name);
  go->GetTransform().SetPosition(position);
  go->GetTransform().SetEulerAngles({0, 0, degrees});
  go->GetTransform().SetLocalScale(scale);
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(std::move(sprite));
  r->SetSortingLayerName(layer);
  r->SetSortingOrder(order);
  return r;
}

struct RenderedScene : ::testing::Test {
  engine::World world;
  std::shared_ptr<engine::RenderTexture> target = std::make_shared<engine::RenderTexture>(120, 200);
  engine::Camera* camera = nullptr;
  engine::GameObject* maskObject = nullptr;

  Color At(float x, float y) {
    Vector3 s = camera->WorldToScreenPoint({x, y, 0});
    // Screen y runs up, rows run down.
    return target->Surface().GetPixel(static_cast<int>(s.x), target->Height() - 1 - static_cast<int>(s.y));
  }

  void SetUp() override {
    ASSERT_TRUE(engine::SortingLayers::Of(world).LoadFile(std::filesystem::path(PUZZLE_SOURCE_DIR) /
                                                          "content/settings/sorting_layers.json"));
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(1.0f);  // 2 units tall: 100 pixels per unit
    camera->SetBackgroundColor(Color(0.1f, 0.1f, 0.12f, 1.0f));
    camera->SetTargetTexture(target);

    // Default layer: the board.
    Put("board", Shape(R"({"shape":"rectangle","color":"#C8C8C8","width":100,"height":170})"), "Default", 10,
        {0, 0, 0});
    // ZoneCell: a red ellipse, turned and squashed, drawn over the board despite its lower order.
    Put("zonePart", Shape(R"({"shape":"ellipse","color":"#E03020","width":60,"height":40})"), "ZoneCell", -3,
        {-0.15f, 0.45f, 0}, 30.0f, {1.2f, 1.0f, 1.0f});
    // GameCell: a half-transparent blue square over the ellipse, sorting order below it.
    auto* held = Put("heldPart", Shape(R"({"shape":"rectangle","color":"#2050E0","width":40,"height":40})"),
                     "GameCell", -10, {0.1f, 0.35f, 0}, 15.0f);
    held->SetColor(Color(1, 1, 1, 0.6f));
    // A green rectangle that shows only inside the round mask, and a yellow strip only outside it.
    auto* inside = Put("insideMask", Shape(R"({"shape":"rectangle","color":"#20C040","width":90,"height":50})"),
                       "ZoneCell", 0, {0, -0.35f, 0});
    inside->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    auto* outside = Put("outsideMask", Shape(R"({"shape":"rectangle","color":"#F0D020","width":110,"height":12})"),
                        "GameCell", 0, {0, -0.35f, 0});
    outside->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
    maskObject = engine::GameObject::Create("mask");
    maskObject->GetTransform().SetPosition({0.05f, -0.35f, 0});
    maskObject->AddComponent<engine::SpriteMask>()->SetSprite(
        Shape(R"({"shape":"ellipse","color":"#FFFFFF","width":44,"height":44})"));
    // An off-centre pivot, mirrored: the notch points left.
    auto* flag = Put("flag", Shape(R"({"shape":"rectangle","color":"#9040C0","width":30,"height":10,"pivot":[0,0.5]})"),
                     "GameCell", 5, {0.1f, -0.75f, 0});
    flag->SetFlipX(true);
    world.Step(0.016f);
  }
};

TEST_F(RenderedScene, MatchesTheReferencePicture) {
  camera->Render();
  testsupport::ExpectMatchesReference(target->ReadPixels(), kReference);
}

// The reference could be wrong too: the rules it shows, pixel by pixel.
TEST_F(RenderedScene, LayersOrdersAndMasksDecideWhatShows) {
  camera->Render();
  auto at = [&](float x, float y) { return At(x, y); };
  auto near = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
  };
  Color board(200 / 255.0f, 200 / 255.0f, 200 / 255.0f), red(0xE0 / 255.0f, 0x30 / 255.0f, 0x20 / 255.0f);
  Color blue(0x20 / 255.0f, 0x50 / 255.0f, 0xE0 / 255.0f), green(0x20 / 255.0f, 0xC0 / 255.0f, 0x40 / 255.0f);
  Color yellow(0xF0 / 255.0f, 0xD0 / 255.0f, 0x20 / 255.0f), purple(0x90 / 255.0f, 0x40 / 255.0f, 0xC0 / 255.0f);

  EXPECT_TRUE(near(at(-0.45f, 0.8f), board));     // board alone
  EXPECT_TRUE(near(at(-0.35f, 0.5f), red));       // ZoneCell over Default though its order is lower
  // GameCell over ZoneCell though its order is lower still: 60% blue over red.
  EXPECT_TRUE(near(at(-0.05f, 0.45f), red * 0.4f + blue * 0.6f));
  EXPECT_TRUE(near(at(0.2f, 0.3f), board * 0.4f + blue * 0.6f));
  EXPECT_TRUE(near(at(0.05f, -0.35f), green));    // inside the mask
  EXPECT_TRUE(near(at(-0.4f, -0.35f), yellow));   // outside the mask, the strip shows
  EXPECT_TRUE(near(at(-0.4f, -0.5f), board));     // outside the mask, the masked green does not
  EXPECT_TRUE(near(at(-0.1f, -0.75f), purple));   // mirrored about its pivot: it extends to the left
  EXPECT_TRUE(near(at(0.3f, -0.75f), board));     // and not to the right
  EXPECT_TRUE(near(at(0.58f, 0.95f), Color(0.1f, 0.1f, 0.12f)));  // background outside the board
}

// Sprites whose rows lie far outside the target, beyond what an int holds, are left out whole: the
// picture is the reference, and converting their rows is never undefined.
TEST_F(RenderedScene, SpritesFarOffTheTargetAreCulled) {
  struct Case {
    const char* sprite;
    Vector3 position;
  };
  const Case cases[] = {
      {R"({"shape":"rectangle","width":20,"height":20})", {0, 1e12f, 0}},
      {R"({"shape":"rectangle","width":20,"height":20})", {0, -1e12f, 0}},
      {R"({"shape":"rectangle","width":20,"height":20})", {0, -2147483649.0f, 0}},
      {R"({"shape":"rectangle","width":20,"height":20})", {0, -21474837.0f, 0}},  // rows just past INT_MAX
      {R"({"shape":"rectangle","width":20,"height":20,"pivot":[0.5,1e38]})", {0, 0, 0}},
      {R"({"shape":"rectangle","width":20,"height":20,"pivot":[0.5,-1e38]})", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sprite << " at y " << c.position.y);
    auto* far = Put("far", Shape(c.sprite), "GameCell", 100, c.position);
    camera->Render();
    testsupport::ExpectMatchesReference(target->ReadPixels(), kReference);
    far->GetGameObject().SetActive(false);
  }
}

// The rasterised masks are kept between renders; a moved, switched-off or reshaped mask must not
// leave its old shape behind.
TEST_F(RenderedScene, MaskChangesShowInTheNextRender) {
  auto greenAt = [&](float x, float y) {
    Color c = At(x, y);
    return c.g > 0.7f && c.r < 0.2f;
  };
  camera->Render();
  ASSERT_TRUE(greenAt(0.05f, -0.35f));
  ASSERT_FALSE(greenAt(0.38f, -0.35f));
  maskObject->GetTransform().SetPosition({0.3f, -0.35f, 0});
  camera->Render();
  EXPECT_TRUE(greenAt(0.38f, -0.35f));
  EXPECT_TRUE(greenAt(0.43f, -0.35f));
  EXPECT_FALSE(greenAt(-0.12f, -0.35f));
  maskObject->GetComponent<engine::SpriteMask>()->SetSprite(
      Shape(R"({"shape":"rectangle","color":"#FFFFFF","width":20,"height":20})"));
  camera->Render();
  EXPECT_TRUE(greenAt(0.3f, -0.35f));
  EXPECT_FALSE(greenAt(0.43f, -0.35f));  // the square is smaller than the round mask was
  maskObject->SetActive(false);  // no mask: nothing of the inside-only sprite shows
  camera->Render();
  EXPECT_FALSE(greenAt(0.3f, -0.35f));
}

}  // namespace
