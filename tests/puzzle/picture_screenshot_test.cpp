// A fixture picture rendered with one part held mid-drag, compared with the committed reference
// picture. Tolerance: every channel of every pixel within 2 (the compositor's integer arithmetic is
// the same on every path; the margin absorbs float rounding of span ends). Set
// PUZZLE_UPDATE_REFERENCE=1 to rewrite the reference after an intended change.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/png_codec.hpp"
#include "engine/render/render_texture.hpp"
#include "tests/support/reference_image.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using engine::Vector3;

const std::filesystem::path kReference =
    std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/puzzle/fixtures/held_part_reference.png";

class PictureScreenshot : public PictureTest {
 protected:
  // Half the screen's size, the same view.
  std::shared_ptr<engine::RenderTexture> target = std::make_shared<engine::RenderTexture>(270, 480);

  void HoldTheWallMidway() {
    ASSERT_TRUE(Load("ThreeParts"));
    Expect(drag.PressWorld(WorldOf("wall")));
    Step(19);
    for (int i = 0; i < 6; ++i) Expect(drag.MoveToWorld({-0.6f + 0.05f * i, -0.2f, 0}, 1));
  }
  engine::Color At(Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return target->Surface().GetPixel(static_cast<int>(s.x), target->Height() - 1 - static_cast<int>(s.y));
  }
  static bool Near(engine::Color a, const char* hex) {
    auto channel = [&](int i) { return std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    return std::abs(a.r - channel(0)) < 0.03f && std::abs(a.g - channel(1)) < 0.03f && std::abs(a.b - channel(2)) < 0.03f;
  }
};

TEST_F(PictureScreenshot, AHeldPartMatchesTheReferencePicture) {
  HoldTheWallMidway();
  ASSERT_TRUE(Controller("wall").IsHeld());
  camera->SetTargetTexture(target);
  camera->Render();
  testsupport::ExpectMatchesReference(target->ReadPixels(), kReference);
}

// What the reference must show: the held wall (with its window) at full size over the frame's
// edge on "GameCell", the planks at zone size in the tray, the background elsewhere.
TEST_F(PictureScreenshot, TheHeldPartIsDrawnWhereItIsHeld) {
  HoldTheWallMidway();
  camera->SetTargetTexture(target);
  camera->Render();
  Vector3 wall = WorldOf("wall");
  ASSERT_GT(wall.y + 0.6f, -0.45f) << "the held wall reaches over the frame's lower edge";
  EXPECT_TRUE(Near(At({wall.x - 0.8f, wall.y - 0.4f, 0}), "#C8703C"));
  EXPECT_TRUE(Near(At({wall.x - 0.8f, -0.45f, 0}), "#C8703C")) << "drawn over the frame";
  EXPECT_TRUE(Near(At({wall.x + 0.5f, wall.y + 0.1f, 0}), "#7FB8E6")) << "the window rides along";
  EXPECT_TRUE(Near(At({0, 2.4f, 0}), "#EDE6D6")) << "the frame";
  Vector3 plank = WorldOf("plankA");
  EXPECT_TRUE(Near(At({plank.x + 0.65f, plank.y, 0}), "#7A4A22")) << "0.72 wide at zone scale";
  EXPECT_FALSE(Near(At({plank.x + 0.8f, plank.y, 0}), "#7A4A22"));
}

}  // namespace
}  // namespace gametest
