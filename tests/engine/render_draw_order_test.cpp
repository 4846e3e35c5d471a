// The order in which renderers are drawn: sorting layer (the project's order), then sorting order,
// then distance from the camera (farther first), then creation order; only active, enabled renderers
// within the camera's depth range take part. And which masks hold a renderer.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_mask.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

// Builds small scenes of sprite renderers and compares the names in the camera's draw list with
// the expected sequence. SetUp fills the world's sorting layers from the project's settings file
// and puts a camera at z = -10, so a renderer's distance is its z plus 10. Tests add renderers and
// then call Order, which asks the render system for a fresh list each time and needs no frame to
// be stepped. The last test leaves the draw list aside and asks a mask directly which layer and
// order pairs it holds.
struct DrawOrderFixture : ::testing::Test {
  engine::World world;
  engine::Camera* camera = nullptr;

  void SetUp() override {
    // A failed load is fatal here: the test body is then skipped, so no test runs with a null
    // camera or without its layers.
    ASSERT_TRUE(engine::SortingLayers::Of(world).LoadFile(std::filesystem::path(PUZZLE_SOURCE_DIR) /
                                                          "content/settings/sorting_layers.json"));
    auto* go = engine::GameObject::Create("cam");
    go->GetTransform().SetPosition({0, 0, -10});
    camera = go->AddComponent<engine::Camera>();
  }

  engine::SpriteRenderer* Add(const char* name, const char* layer, int order, float z) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition({0, 0, z});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
  }

  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (auto* r : engine::RenderSystem::Of(world).DrawList(*camera, 100, 100)) names.push_back(r->Name());
    return names;
  }
};

TEST_F(DrawOrderFixture, LayerThenOrderThenDistanceThenCreation) {
  // Created first and with a low order, yet expected last: the layer outweighs both.
  Add("game0", "GameCell", 0, 0);
  Add("zoneHigh", "ZoneCell", 50, 0);
  Add("zoneLow", "ZoneCell", -5, 0);
  // The four Default renderers share order 100, so distance decides: z = 5 is 15 from the camera,
  // z = 0 is 10, z = -5 is 5. The two ties at 10 keep their creation order.
  Add("defaultFar", "Default", 100, 5);
  Add("defaultNear", "Default", 100, -5);
  Add("tieA", "Default", 100, 0);
  Add("tieB", "Default", 100, 0);
  EXPECT_EQ(Order(), (std::vector<std::string>{"defaultFar", "tieA", "tieB", "defaultNear", "zoneLow", "zoneHigh",
                                               "game0"}));
}

TEST_F(DrawOrderFixture, OnlyActiveEnabledWorldRenderersInTheDepthRangeAreDrawn) {
  Add("seen", "Default", 0, 0);
  Add("disabled", "Default", 0, 0)->SetEnabled(false);
  Add("inactive", "Default", 0, 0)->GetGameObject().SetActive(false);
  Add("behind", "Default", 0, -20);     // behind the camera
  Add("beyondFar", "Default", 0, 2000);  // past the far plane
  auto* destroyed = Add("destroyed", "Default", 0, 0);
  // Order runs without a frame in between, so a destroyed object has to leave the list at once.
  world.Destroy(&destroyed->GetGameObject());
  Add("inCanvas", "Default", 0, 0)->SetDrawnByOverlay(true);  // a UI canvas draws it
  // Order 1 places it after "seen" by sorting order, so the expected list doesn't depend on how a
  // tie would be broken after re-enabling.
  auto* reenabled = Add("reenabled", "Default", 1, 0);
  reenabled->SetEnabled(false);
  reenabled->SetEnabled(true);
  EXPECT_EQ(Order(), (std::vector<std::string>{"seen", "reenabled"}));
}

TEST_F(DrawOrderFixture, MovingARendererToAnotherLayerReordersIt) {
  auto* part = Add("part", "ZoneCell", 0, 0);
  Add("other", "ZoneCell", 1, 0);
  EXPECT_EQ(Order(), (std::vector<std::string>{"part", "other"}));
  // The list was already built once above, so this change must show in the next one. The layer now
  // wins over the lower order 0.
  part->SetSortingLayerID(engine::SortingLayers::Of(world).NameToId("GameCell"));
  EXPECT_EQ(part->SortingLayerName(), "GameCell");
  EXPECT_EQ(Order(), (std::vector<std::string>{"other", "part"}));
}

TEST_F(DrawOrderFixture, ACustomRangeMaskHoldsRenderersAfterItsBackUpToItsFront) {
  auto* mask = engine::GameObject::Create("mask")->AddComponent<engine::SpriteMask>();
  auto& layers = engine::SortingLayers::Of(world);
  // Holds compares positions in the layer order, while the mask's setters take layer ids;
  // DrawOrder turns one into the other.
  const int def = layers.DrawOrder(layers.NameToId("Default"));
  const int zone = layers.DrawOrder(layers.NameToId("ZoneCell"));
  const int game = layers.DrawOrder(layers.NameToId("GameCell"));
  EXPECT_TRUE(mask->Holds(game, 1000));  // without a custom range every renderer
  mask->SetCustomRange(true);
  mask->SetBackSortingLayerID(layers.NameToId("Default"));
  mask->SetBackSortingOrder(5);
  mask->SetFrontSortingLayerID(layers.NameToId("ZoneCell"));
  mask->SetFrontSortingOrder(0);
  // The back end is excluded and the front end included: Default 5 is out, Default 6 is in,
  // ZoneCell 0 is in, ZoneCell 1 is out. Layers are compared before orders, so ZoneCell -100 is
  // held although -100 is below the back's 5.
  struct {
    int layer, order;
    bool held;
  } cases[] = {{def, 5, false}, {def, 6, true}, {zone, -100, true}, {zone, 0, true}, {zone, 1, false}, {game, -100, false}};
  for (auto& c : cases) EXPECT_EQ(mask->Holds(c.layer, c.order), c.held) << c.layer << " " << c.order;
}

}  // namespace
