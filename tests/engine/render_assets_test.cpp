// The render layer's files: sprites from PNG pictures and ".sprite" descriptions through the resource
// store, its components read from and written to object files (the sorting layer by name), copies of
// them, and the errors of bad sprite descriptions and bad sorting-layer settings.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/anim_property_registry.hpp"
#include "engine/assets/asset_types.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_loader.hpp"
#include "engine/render/sprite_mask.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/support/temp_dir.hpp"

namespace {

using engine::Color;

// The fixture gives each test a fresh temporary content folder, a log capture and a world, then
// writes one picture and two sprite descriptions into that folder. Tests reach those files by path
// through the resource store, which the constructor points at the folder, or feed JSON text to the
// object-file reader and sprite loader directly. Layer names resolve through the settings loaded
// into the world, so ids such as 2 for GameCell come from the project's own file. The
// sorting-layer test at the end does without the fixture and builds its own log capture and world.
struct RenderAssets : ::testing::Test {
  enginetest::TempDir content;
  engine::ScopedLogCapture log;
  engine::World world;

  RenderAssets() {
    // The component files name their types as text, so the types are registered before anything is
    // read. GoogleTest constructs the fixture anew for each test, so both calls must bear being
    // repeated within one process.
    engine::RegisterAssetTypes();
    engine::RegisterRenderTypes();
    // Resources::Load takes no root of its own; paths such as "Sprites/atlas" find this test's
    // files because the current store is pointed here first.
    engine::ResourceStore::Current().SetContentRoot(content.Path());
    // This is the real settings file of the project, not a copy made for the test. Renaming or
    // renumbering GameCell or ZoneCell there changes what the tests below must expect.
    engine::SortingLayers::Of(world).LoadFile(std::filesystem::path(PUZZLE_SOURCE_DIR) / "content/settings/sorting_layers.json");
    // A 4x2 picture: left half red, right half transparent blue.
    engine::RgbaImage atlas(4, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        std::uint8_t* p = atlas.At(x, y);
        p[0] = x < 2 ? 255 : 0;
        p[2] = x < 2 ? 0 : 255;
        p[3] = x < 2 ? 255 : 0;
      }
    }
    std::filesystem::create_directories(content / "Sprites");
    EXPECT_TRUE(engine::PngCodec::WriteFile(content / "Sprites/atlas.png", atlas));
    content.Write("Sprites/dot.sprite", R"({"shape": "ellipse", "color": "#00FF00", "width": 8, "height": 8,
                                           "pixelsPerUnit": 16})");
    // The texture path has no extension, and the rectangle takes columns 0 and 1, the red half. It
    // spans the full height of 2, so the picture's vertical direction does not matter here.
    content.Write("Sprites/left.sprite", R"({"texture": "Sprites/atlas", "rect": [0, 0, 2, 2], "pivot": [0, 0],
                                            "pixelsPerUnit": 2})");
  }

  // Problems found by the reader are appended to the caller's list and not checked here, so a test
  // can expect success or failure. The caller owns the returned object and must test it for null.
  // "Part.prefab" is only passed along as a name; the fixture writes no such file.
  std::unique_ptr<engine::GameObject> Read(const std::string& text, std::vector<std::string>& errors) {
    auto json = engine::Json::Parse(text);
    EXPECT_TRUE(json) << text;
    return engine::ObjectFile::ReadTemplate(world, *json, "Part.prefab", errors);
  }
};

TEST_F(RenderAssets, SpritesLoadFromPicturesAndDescriptions) {
  auto whole = engine::Resources::Load<engine::Sprite>("Sprites/atlas");
  ASSERT_TRUE(whole);
  // A bare picture has no description, so the sprite covers all 4x2 pixels and takes the defaults:
  // 100 pixels per unit and a centred pivot.
  EXPECT_EQ(whole->TextureRect(), engine::Rect(0, 0, 4, 2));
  EXPECT_FLOAT_EQ(whole->PixelsPerUnit(), 100.0f);
  EXPECT_FLOAT_EQ(whole->Pivot().x, 0.5f);

  auto dot = engine::Resources::Load<engine::Sprite>("Sprites/dot");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->Shape(), engine::SpriteShape::Ellipse);
  // 8 pixels wide at 16 pixels per unit makes 0.5 units.
  EXPECT_FLOAT_EQ(dot->Size().x, 0.5f);
  // The ellipse is centred at (4, 4) with radius 4. The centre of pixel (4, 4) is about 0.7 away
  // from that, while the centre of pixel (0, 0) is about 4.95 away.
  EXPECT_NEAR(dot->GetTexture()->GetPixel(4, 4).a, 1.0f, 1e-6f);  // inside the ellipse
  EXPECT_NEAR(dot->GetTexture()->GetPixel(0, 0).a, 0.0f, 1e-6f);  // the corner is outside
  EXPECT_NEAR(dot->GetTexture()->GetPixel(4, 4).g, 1.0f, 1e-6f);

  auto left = engine::Resources::Load<engine::Sprite>("Sprites/left");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->TextureRect(), engine::Rect(0, 0, 2, 2));
  engine::Bounds b = left->LocalBounds();  // pivot at the bottom-left corner, 2 texels per unit
  EXPECT_FLOAT_EQ(b.Min().x, 0.0f);
  // 2 texels at 2 per unit make 1 unit, and with the pivot at zero the bounds run from 0 to 1
  // instead of -0.5 to 0.5.
  EXPECT_FLOAT_EQ(b.Max().x, 1.0f);
  EXPECT_FLOAT_EQ(b.Max().y, 1.0f);
}

TEST_F(RenderAssets, ComponentsReadWriteAndCopyWithTheirLayerByName) {
  std::vector<std::string> errors;
  auto part = Read(R"({
    "name": "Part",
    "transform": {"position": [1, 2, 0]},
    "components": [
      {"type": "SpriteRenderer", "fields": {"sortingLayer": "GameCell", "sortingOrder": 7, "sprite": "Sprites/dot",
                                            "color": "#FF000080", "flipX": true, "maskInteraction": "VisibleInsideMask"}},
      {"type": "SpriteMask", "fields": {"sprite": "Sprites/left", "alphaCutoff": 0.5, "isCustomRange": true,
                                        "frontSortingLayer": "GameCell", "frontSortingOrder": 3}},
      {"type": "Camera", "fields": {"orthographicSize": 9.6, "backgroundColor": "#102030"}},
      {"type": "ParticleSystem", "fields": {"sortingLayer": "ZoneCell", "velocityScale": 0.75,
         "main": {"duration": 2, "loop": false, "startLifetime": {"min": 0.5, "max": 1}, "stopAction": "Destroy"},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
         "shape": {"type": "Box", "boxSize": [2, 1, 0]}}}
    ]})", errors);
  // On failure the reader's first error is printed; the empty check keeps front() from being
  // called on an empty list.
  ASSERT_TRUE(part) << (errors.empty() ? "" : errors.front());
  auto* r = part->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(r->SortingLayerName(), "GameCell");
  EXPECT_EQ(r->SortingLayerID(), 2);
  EXPECT_EQ(r->SortingOrder(), 7);
  // The comparison is with a second load of the same path, so it relies on the store handing out
  // one shared sprite, not an equal new one.
  EXPECT_EQ(r->GetSprite(), engine::Resources::Load<engine::Sprite>("Sprites/dot"));
  // The alpha byte 80 is hexadecimal, so 128 of 255, about 0.502 and not exactly one half.
  EXPECT_NEAR(r->GetColor().a, 128 / 255.0f, 1e-6f);
  EXPECT_TRUE(r->FlipX());
  EXPECT_EQ(r->MaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
  auto* m = part->GetComponent<engine::SpriteMask>();
  EXPECT_TRUE(m->IsCustomRange());
  EXPECT_EQ(m->FrontSortingLayerID(), 2);
  // The text gives no back layer, so the field keeps its default, id 0.
  EXPECT_EQ(m->BackSortingLayerID(), 0);
  EXPECT_FLOAT_EQ(part->GetComponent<engine::Camera>()->OrthographicSize(), 9.6f);
  auto* ps = part->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(ps->SortingLayerName(), "ZoneCell");
  EXPECT_EQ(ps->main.stopAction, engine::ParticleStopAction::Destroy);
  ASSERT_EQ(ps->emission.bursts.size(), 1u);
  EXPECT_EQ(ps->emission.bursts[0].count, 12);
  EXPECT_EQ(ps->shape.type, engine::ParticleShapeType::Box);
  EXPECT_FLOAT_EQ(ps->velocityScale, 0.75f);

  // Written back, the layer is a name and the sprite a path; read again, the same file.
  std::vector<std::string> writeErrors;
  // Write errors go to a list of their own, so that the check below concerns writing alone.
  engine::JsonValue written = engine::ObjectFile::WriteTemplate(*part, writeErrors);
  EXPECT_TRUE(writeErrors.empty());
  std::string text = engine::Json::Dump(written);
  EXPECT_NE(text.find("\"sortingLayer\": \"GameCell\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Sprites/dot\""), std::string::npos);
  auto again = engine::ObjectFile::ReadTemplate(world, written, "written", errors);
  ASSERT_TRUE(again);
  // Comparing the two dumps covers whatever fields the writer puts out without naming them one by
  // one, and also requires a stable field order and number format.
  EXPECT_EQ(engine::Json::Dump(engine::ObjectFile::WriteTemplate(*again, writeErrors)), text);

  // A copy placed in the scene keeps every field.
  auto* copy = engine::Instantiate(*part);
  auto* cr = copy->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(cr->SortingLayerID(), 2);
  // The copy refers to the same sprite as the template; the picture is not duplicated.
  EXPECT_EQ(cr->GetSprite(), r->GetSprite());
  EXPECT_EQ(copy->GetComponent<engine::ParticleSystem>()->emission.bursts.size(), 1u);
  EXPECT_FLOAT_EQ(copy->GetComponent<engine::ParticleSystem>()->velocityScale, 0.75f);
}

TEST_F(RenderAssets, AnUnknownLayerNameFallsBackToDefaultWithAWarning) {
  std::vector<std::string> errors;
  auto part = Read(R"({"name": "P", "components": [{"type": "SpriteRenderer", "fields": {"sortingLayer": "Nope"}}]})",
                   errors);
  // An unknown layer does not fail the read: the object is still built, and the problem shows up
  // in the log.
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetComponent<engine::SpriteRenderer>()->SortingLayerID(), 0);
  EXPECT_TRUE(log.Contains("Sorting layer \"Nope\" does not exist"));
}

TEST_F(RenderAssets, ClipsCanAnimateEachColourChannelOfASpriteRenderer) {
  auto* go = engine::GameObject::Create("part");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  const char* channels[] = {"color.r", "color.g", "color.b", "color.a"};
  float values[] = {0.1f, 0.2f, 0.3f, 0.4f};
  for (int i = 0; i < 4; ++i) {
    const auto* property = engine::AnimPropertyRegistry::Find("SpriteRenderer", channels[i]);
    ASSERT_TRUE(property) << channels[i];
    // The property is looked up by component type name and field path, with no object involved.
    // Resolving it then finds the component on this object, and the setter writes through that
    // result.
    engine::Object* target = property->resolve(*go);
    ASSERT_EQ(target, r);
    property->set(*target, values[i]);
  }
  // Four different values reveal swapped channels, and checking only after the loop shows that
  // setting one channel leaves those set earlier alone.
  EXPECT_EQ(r->GetColor(), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
}

struct BadSprite {
  const char* description;
  const char* expected;  // part of the message
};

TEST_F(RenderAssets, BadSpriteDescriptionsNameTheirFault) {
  // Cut to 32 bits, -4294967295 would also become 1 and pass as a height. The largest float is
  // about 3.4e38, so 1e39 and 1e300 do not fit although a double holds them. In the last case the
  // rectangle starts at 2 and is 4 wide, ending at 6 in a picture 4 wide.
  const BadSprite cases[] = {
      {R"([1, 2])", "must be a JSON object"},
      {R"({"pixelsPerUnit": 100})", "needs \"shape\" or \"texture\""},
      {R"({"shape": "star", "width": 4, "height": 4})", "\"shape\""},
      {R"({"shape": "rectangle", "height": 4})", "\"width\" is missing"},
      {R"({"shape": "rectangle", "width": 0, "height": 4})", "\"width\" must be a whole number"},
      // Numbers past their type are refused, not cut: 4294967297 is not 1, 1e39 is no float.
      {R"({"shape": "rectangle", "width": 4294967297, "height": 4})", "\"width\" must be a whole number"},
      {R"({"shape": "rectangle", "width": 4, "height": -4294967295})", "\"height\" must be a whole number"},
      {R"({"shape": "rectangle", "width": 4, "height": 4, "pixelsPerUnit": 1e39})", "\"pixelsPerUnit\""},
      {R"({"shape": "rectangle", "width": 4, "height": 4, "pivot": [0.5, -1e39]})", "\"pivot\""},
      {R"({"shape": "rectangle", "width": 4, "height": 4, "color": [1, 1, 1e300]})", "\"color\""},
      {R"({"shape": "rectangle", "width": 4, "height": 4, "color": "red"})", "\"color\""},
      {R"({"shape": "ellipse", "width": 4, "height": 4, "pixelsPerUnit": -1})", "\"pixelsPerUnit\""},
      {R"({"shape": "ellipse", "width": 4, "height": 4, "pivot": [0.5]})", "\"pivot\""},
      {R"({"shape": "ellipse", "width": 4, "height": 4, "texture": "Sprites/atlas"})", "cannot be combined"},
      {R"({"texture": "../secret"})", "not a usable resource path"},
      {R"({"texture": "/etc/passwd"})", "not a usable resource path"},
      {R"({"texture": "Sprites/missing"})", "texture cannot be loaded"},
      {R"({"texture": "Sprites/atlas", "rect": [2, 0, 4, 2]})", "\"rect\" must lie inside the texture"},
  };
  for (const BadSprite& c : cases) {
    std::string error;
    // The texts are all valid JSON, so parsing succeeds and the refusal comes from the loader. The
    // content folder is passed in because the texture cases look up pictures there.
    auto sprite = engine::SpriteLoader::FromJson(nlohmann::json::parse(c.description), content.Path(), "bad.sprite", &error);
    EXPECT_FALSE(sprite) << c.description;
    EXPECT_NE(error.find("bad.sprite"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.description << " -> " << error;
  }
  // Through the store: logged, and no sprite.
  content.Write("Sprites/broken.sprite", R"({"shape": "rectangle"})");
  EXPECT_FALSE(engine::Resources::Load<engine::Sprite>("Sprites/broken"));
  EXPECT_TRUE(log.Contains("Sprites/broken.sprite"));
}

struct BadLayers {
  const char* text;
  const char* expected;
};

TEST(SortingLayerSettings, BadFilesAreRefusedAndTheLayersStay) {
  engine::ScopedLogCapture log;
  engine::World world;
  // The layers belong to this world, so the reference is good only while the world lives.
  auto& layers = engine::SortingLayers::Of(world);
  ASSERT_TRUE(layers.LoadFile(std::filesystem::path(PUZZLE_SOURCE_DIR) / "content/settings/sorting_layers.json"));
  ASSERT_EQ(layers.Layers().size(), 3u);
  // The draw order is the layer's place in the sequence, counted from 0, and is asked for by id,
  // hence the name lookup first.
  EXPECT_EQ(layers.DrawOrder(layers.NameToId("Default")), 0);
  EXPECT_EQ(layers.DrawOrder(layers.NameToId("ZoneCell")), 1);
  EXPECT_EQ(layers.DrawOrder(layers.NameToId("GameCell")), 2);

  // The cases break different rules: readable JSON, the expected key, an id in each entry, a
  // Default layer, id 0 for Default, unique ids and unique names.
  const BadLayers cases[] = {
      {"{", "not valid JSON"},
      {R"({"layers": []})", "\"sortingLayers\""},
      {R"({"sortingLayers": [{"name": "A"}]})", "sortingLayers[0]"},
      {R"({"sortingLayers": [{"name": "A", "id": 1}]})", "\"Default\" (id 0) is missing"},
      {R"({"sortingLayers": [{"name": "Default", "id": 3}]})", "must have id 0"},
      {R"({"sortingLayers": [{"name": "Default", "id": 0}, {"name": "A", "id": 0}]})", "appears twice"},
      {R"({"sortingLayers": [{"name": "Default", "id": 0}, {"name": "A", "id": 4}, {"name": "A", "id": 5}]})",
       "\"A\" appears twice"},
  };
  for (const BadLayers& c : cases) {
    // Without clearing, a message from an earlier case could satisfy this one, since two cases
    // share the words "appears twice".
    log.Sink().Clear();
    EXPECT_FALSE(layers.LoadJson(c.text, "layers.json")) << c.text;
    EXPECT_TRUE(log.Contains(c.expected)) << c.text;
    EXPECT_TRUE(log.Contains("layers.json"));
    EXPECT_EQ(layers.Layers().size(), 3u);
  }
  EXPECT_FALSE(layers.LoadFile("/no/such/folder/layers.json"));
  // The last bad text also lists three layers, so the count alone could not tell it from the
  // loaded set; finding GameCell by name can.
  EXPECT_EQ(layers.NameToId("GameCell"), 2);
  // An unknown name: Default, and one warning however often it is asked.
  log.Sink().Clear();
  EXPECT_EQ(layers.NameToId("Sky"), 0);
  EXPECT_EQ(layers.NameToId("Sky"), 0);
  EXPECT_EQ(log.Count("Sorting layer \"Sky\" does not exist"), 1);
  EXPECT_EQ(layers.DrawOrder(77), layers.DrawOrder(0));  // an unknown id sorts as Default
}

}  // namespace
