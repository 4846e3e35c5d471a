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
    // Where the mode scene "SlicedGame" puts its camera, and how far it sees.
    engine::GameObject* modeCamera = AdoptFromScene("SlicedGame", "Main Camera");
    camera->GetTransform().SetPosition(modeCamera->GetTransform().Position());
    camera->SetNearClipPlane(modeCamera->GetComponent<engine::Camera>()->NearClipPlane());
    camera->SetFarClipPlane(modeCamera->GetComponent<engine::Camera>()->FarClipPlane());
    world.Destroy(modeCamera);
    Step();
  }

  // ThreeParts with the wall (a part of no group, so its order stays its own) on `order`.
  void Build(int order) {
    auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/ThreeParts");
    ASSERT_TRUE(prefab);
    engine::GameObject* copy = engine::Instantiate(*prefab);
    copy->SetActive(false);
    picture = copy->GetComponent<SlicedObject>();
    for (const auto& part : picture->_parts) {
      if (part->View->Name() == "wall") part->View->SpriteRenderer()->SetSortingOrder(order);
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
    Pick(part);
    Step(20);
    bool picked = ScaleOf(part) > Model(part).ZoneScale + 0.1f;
    Expect(drag.Release());
    Step(29);
    return picked;
  }
};

TEST_F(ExtremeOrders, TheLowestAndHighestOrdersAreDrawnAndPickedInBothModes) {
  for (bool magnet : {true, false}) {
    for (int order : {32767, -32768}) {
      SCOPED_TRACE(::testing::Message() << (magnet ? "magnet " : "free ") << order);
      RemoteGameSettings(magnet ? R"("MagnetPuzzleElement": 1)" : R"("MagnetPuzzleElement": 0)");
      Build(order);
      if (magnet) {
        // A flight back to the zone puts the part at order x -0.1.
        Pick("wall");
        DropAt("wall", WorldOf("wall") + engine::Vector3{0.05f, 0, 0});
        Step(30);
        EXPECT_NEAR(WorldOf("wall").z, static_cast<float>(order) * -0.1f, 0.05f);
      } else {
        EXPECT_FLOAT_EQ(LocalOf("wall").z, -static_cast<float>(order));
      }
      EXPECT_TRUE(Drawn("wall", "#C8703C"));
      EXPECT_TRUE(Picked("wall"));
      world.Destroy(&picture->GetGameObject());
      Step();
    }
  }
}

}  // namespace
}  // namespace gametest
