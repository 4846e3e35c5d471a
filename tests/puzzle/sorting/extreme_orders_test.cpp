// Depth follows the sorting order (magnet: z = order x -0.1 once a part has been back in its zone;
// free: local z = -order from the build), so the mode scene's camera (z -33000, far plane 70000)
// must see and pick parts of the lowest and the highest order the loader lets through, in both modes.

#include <gtest/gtest.h>

#include "engine/assets/resources.hpp"
#include "engine/render/render_texture.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

class ExtremeOrders : public PictureTest {
 public:
  ExtremeOrders() {
    // The camera of the mode scene "SlicedGame".
    camera->GetTransform().SetPosition({0, 0, -33000});
    camera->SetFarClipPlane(70000);
  }

  // ThreeParts with the wall on the highest order and plankA on the lowest.
  void Build() {
    auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/ThreeParts");
    ASSERT_TRUE(prefab);
    engine::GameObject* copy = engine::Instantiate(*prefab);
    copy->SetActive(false);
    picture = copy->GetComponent<SlicedObject>();
    for (const auto& part : picture->_parts) {
      if (part->View->Name() == "wall") part->View->SpriteRenderer()->SetSortingOrder(32767);
      if (part->View->Name() == "plankA") part->View->SpriteRenderer()->SetSortingOrder(-32768);
    }
    picture->Init(effects, mode).Forget();
    Step(46);
  }
  // The part's colour is drawn at its centre.
  bool Drawn(const std::string& part, const char* hex) {
    auto target = std::make_shared<engine::RenderTexture>(270, 480);
    camera->SetTargetTexture(target);
    camera->Render();
    camera->SetTargetTexture(nullptr);
    engine::Vector3 s = camera->WorldToScreenPoint(WorldOf(part));
    engine::Color c = target->Surface().GetPixel(static_cast<int>(s.x / 2), target->Height() - 1 - static_cast<int>(s.y / 2));
    auto channel = [&](int i) { return std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    return std::abs(c.r - channel(0)) < 0.03f && std::abs(c.g - channel(1)) < 0.03f && std::abs(c.b - channel(2)) < 0.03f;
  }
  // A touch on the part picks it up (it grows to its held scale).
  bool Picked(const std::string& part) {
    Hold(part);
    Step(20);
    bool picked = ScaleOf(part) > Model(part).ZoneScale + 0.1f;
    Up(WorldOf(part) + engine::Vector3{0, -20, 0});
    Step(30);
    return picked;
  }
};

TEST_F(ExtremeOrders, TheLowestAndHighestOrdersAreDrawnAndPickedInBothModes) {
  for (bool magnet : {true, false}) {
    SCOPED_TRACE(magnet ? "magnet" : "free");
    RemoteGameSettings(magnet ? R"("MagnetPuzzleElement": 1)" : R"("MagnetPuzzleElement": 0)");
    Build();
    if (magnet) {
      // A flight back to the zone puts each at order x -0.1.
      for (const char* part : {"wall", "plankA"}) {
        Hold(part);
        ReleaseAt(part, WorldOf(part) + engine::Vector3{0.05f, 0, 0});
        Step(30);
      }
      EXPECT_NEAR(WorldOf("wall").z, -3276.7f, 0.05f);
      EXPECT_NEAR(WorldOf("plankA").z, 3276.8f, 0.05f);
    } else {
      EXPECT_FLOAT_EQ(LocalOf("wall").z, -32767.0f);
      EXPECT_FLOAT_EQ(LocalOf("plankA").z, 32768.0f);
    }
    EXPECT_TRUE(Drawn("wall", "#C8703C"));
    EXPECT_TRUE(Drawn("plankA", "#7A4A22"));
    EXPECT_TRUE(Picked("wall"));
    EXPECT_TRUE(Picked("plankA"));
    world.Destroy(&picture->GetGameObject());
    Step();
  }
}

}  // namespace
}  // namespace gametest
