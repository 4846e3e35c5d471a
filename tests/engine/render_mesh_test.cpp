// Meshes drawn by the compositor: the built-in quad in its material's colour, a mesh read from its
// file whose quads show the parts of a picture their coordinates name, sorted with sprites, and quads
// the mesh cannot draw skipped with one warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/resource_store.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/sprite_loader.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

using engine::Color;
using engine::Vector3;

struct MeshScene : ::testing::Test {
  MeshScene() {
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
  }
  engine::ScopedLogCapture log;
  engine::World world;
  std::shared_ptr<engine::RenderTexture> target = std::make_shared<engine::RenderTexture>(100, 100);
  engine::Camera* camera = nullptr;

  void SetUp() override {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(1.0f);  // 2 units across 100 pixels: 50 pixels per unit
    camera->SetBackgroundColor(Color(0, 0, 0, 1));
    camera->SetTargetTexture(target);
  }

  Color At(float x, float y) {
    Vector3 s = camera->WorldToScreenPoint({x, y, 0});
    return target->Surface().GetPixel(static_cast<int>(s.x), target->Height() - 1 - static_cast<int>(s.y));
  }
  static bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  }

  engine::MeshRenderer* Put(const char* name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> m,
                            Vector3 at, int order = 0) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* filter = go->AddComponent<engine::MeshFilter>();
    if (mesh) filter->SetMesh(std::move(mesh));
    else filter->builtinQuad = true;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMaterial(std::move(m));
    r->SetSortingOrder(order);
    return r;
  }
  static std::shared_ptr<engine::Material> Colour(Color c) {
    auto m = std::make_shared<engine::Material>();
    m->color = c;
    return m;
  }
};

TEST_F(MeshScene, TheBuiltInQuadShowsItsMaterialScaledTurnedAndSortedWithSprites) {
  auto* quad = Put("quad", nullptr, Colour(Color(1, 0, 0, 1)), {-0.4f, 0, 0});
  quad->GetTransform().SetLocalScale({0.8f, 0.4f, 1});
  // A green sprite over its right half, one order above; a blue mesh under it, one order below.
  std::string error;
  auto green = engine::SpriteLoader::FromJson(
      nlohmann::json::parse(R"({"shape":"rectangle","color":"#00FF00","width":10,"height":10})"), "", "green", &error);
  auto* sprite = engine::GameObject::Create("green");
  sprite->GetTransform().SetPosition({-0.1f, 0, 0});
  auto* sr = sprite->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(green);
  sr->SetSortingOrder(1);
  auto* under = Put("under", nullptr, Colour(Color(0, 0, 1, 1)), {-0.4f, 0, 0}, -1);
  under->GetTransform().SetLocalScale({2, 2, 1});
  // Turned a quarter: 0.4 wide and 0.8 tall, on the right.
  auto* turned = Put("turned", nullptr, Colour(Color(1, 1, 0, 1)), {0.6f, 0, 0});
  turned->GetTransform().SetLocalScale({0.8f, 0.4f, 1});
  turned->GetTransform().SetEulerAngles({0, 0, 90});
  world.Step(0.016f);
  camera->Render();

  EXPECT_TRUE(Near(At(-0.7f, 0.1f), Color(1, 0, 0, 1))) << "inside the red quad";
  EXPECT_TRUE(Near(At(-0.12f, 0.02f), Color(0, 1, 0, 1))) << "the sprite above it";
  EXPECT_TRUE(Near(At(-0.4f, 0.3f), Color(0, 0, 1, 1))) << "above the quad's top edge: the blue one below";
  { Color c = At(0.7f, 0.35f); EXPECT_TRUE(Near(c, Color(1, 1, 0, 1))) << "the turned quad is tall: " << c.r << "," << c.g << "," << c.b; }
  EXPECT_TRUE(Near(At(0.85f, 0.0f), Color(0, 0, 0, 1))) << "and narrow";
  EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(MeshScene, AMeshFileDrawsEachQuadWithThePartOfThePictureItsCoordinatesName) {
  static int counter = 0;
  auto root = std::filesystem::temp_directory_path() /
              ("mesh_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(root / "Meshes");
  // A picture red on its left half, white on its right (64 texels a half, so filtering stays at the
  // seam).
  engine::RgbaImage halves(128, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      std::uint8_t* p = halves.At(x, y);
      p[0] = 255;
      p[1] = p[2] = x < 64 ? 0 : 255;
      p[3] = 255;
    }
  }
  ASSERT_TRUE(engine::PngCodec::WriteFile(root / "Meshes/halves.png", halves));
  // The first quad shows the picture's white right half only; the second spans no area of the
  // picture and shows nothing; the third names a vertex that does not exist.
  std::ofstream(root / "Meshes/strip.asset") << R"({"type": "Mesh", "fields": {
    "vertices": [[-0.8,-0.2,0],[0,-0.2,0],[0,0.2,0],[-0.8,0.2,0],[0.8,-0.2,0],[0.8,0.2,0]],
    "uv": [[0.52,0],[1,0],[1,1],[0.52,1],[1,0],[1,1]],
    "quads": [0,1,2,3, 1,4,4,1, 0,1,2,9]}})";
  std::ofstream(root / "Meshes/tinted.asset")
      << R"({"type": "Material", "fields": {"mainTexture": "Meshes/halves", "color": "#40C0FFFF"}})";
  engine::ResourceStore::Current().SetContentRoot(root.string());
  auto mesh = engine::Resources::Load<engine::Mesh>("Meshes/strip");
  auto material = engine::Resources::Load<engine::Material>("Meshes/tinted");
  ASSERT_TRUE(mesh);
  ASSERT_TRUE(material);
  ASSERT_TRUE(material->mainTexture);
  Put("strip", mesh, material, {0, 0, 0});
  world.Step(0.016f);
  camera->Render();
  camera->Render();
  const Color tint(0x40 / 255.0f, 0xC0 / 255.0f, 1, 1);
  EXPECT_TRUE(Near(At(-0.75f, 0), tint)) << "the left edge shows the white half, not the red one";
  EXPECT_TRUE(Near(At(-0.05f, 0), tint));
  EXPECT_TRUE(Near(At(0.4f, 0), Color(0, 0, 0, 1))) << "a quad without area draws nothing";
  EXPECT_EQ(log.Warnings(), 1) << "the skipped quads are said once";
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
