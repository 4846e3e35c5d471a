// Camera conversions: screen, viewport and world points round-trip for cameras of any place, size,
// turn and target; the ray through a screen point starts on the near plane and runs forward.

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_texture.hpp"

namespace {

using engine::Vector3;

// Cameras of several placements convert points between screen, viewport and world space, and the
// results are compared component by component within a tolerance. The parameterised test builds a
// world and camera from each case, checks round trips first, then anchors them to absolute
// positions, because two conversions wrong in matching ways would still round-trip. A separate
// test follows which camera counts as the main one as cameras are switched off and destroyed.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct CameraCase {
  const char* name;
  Vector3 position;
  float zDegrees;
  // Half the visible height in world units: size 5 on a screen 960 pixels high gives 96 pixels per
  // unit.
  float size;
  int targetWidth, targetHeight;  // 0: the screen (540 x 960)
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraConversions, RoundTripAndRay) {
  const CameraCase& c = GetParam();
  engine::World world;
  auto* go = engine::GameObject::Create("cam");
  go->GetTransform().SetPosition(c.position);
  go->GetTransform().SetEulerAngles({0, 0, c.zDegrees});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(c.size);
  if (c.targetWidth > 0) camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(c.targetWidth, c.targetHeight));
  // The pixel size follows the render target, so it is read only after the target is set.
  const float w = static_cast<float>(camera->PixelWidth()), h = static_cast<float>(camera->PixelHeight());
  EXPECT_EQ(camera->PixelWidth(), c.targetWidth > 0 ? c.targetWidth : 540);

  // The last point has y = 901, which lies above the 300-pixel-high landscape target, so the
  // conversion must not clamp to the visible area.
  const Vector3 screens[] = {{0, 0, 0}, {w, h, 10}, {w * 0.25f, h * 0.8f, 3.5f}, {17, 901, 0.3f}};
  for (Vector3 s : screens) {
    Vector3 world = camera->ScreenToWorldPoint(s);
    // This tolerance is in pixels, the later ones in world units. At size 4 and 1920 pixels high a
    // unit is 240 pixels, so a small world error grows by that factor.
    ExpectNear(camera->WorldToScreenPoint(world), s, 1e-2f, "screen -> world -> screen");
    // z is the distance in front of the camera.
    EXPECT_NEAR(Vector3::Dot(world - c.position, go->GetTransform().Rotation() * Vector3::Forward()), s.z, 1e-4f);
  }
  // The first point is straight ahead of the camera, as a turn about z leaves the forward axis
  // alone. The others can fall outside the view and must convert all the same.
  const Vector3 worlds[] = {c.position + Vector3(0, 0, 10), {1.5f, -2.25f, 0}, {-7, 3, 4}};
  for (Vector3 p : worlds) {
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f, "world -> screen -> world");
    ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 1e-3f, "world -> viewport -> world");
  }
  // The screen's centre is the camera's axis; its top edge is `size` above it.
  Vector3 centre = camera->ScreenToWorldPoint({w / 2, h / 2, 10});
  ExpectNear(centre, c.position + go->GetTransform().Rotation() * Vector3(0, 0, 10), 1e-3f, "centre");
  Vector3 top = camera->ScreenToWorldPoint({w / 2, h, 10});
  // A length is compared, not a y difference, because a camera turned by -90 degrees has its top
  // edge along the x axis.
  EXPECT_NEAR((top - centre).Magnitude(), c.size, 1e-3f);
  Vector3 right = camera->ScreenToWorldPoint({w, h / 2, 10});
  // Half the width is the size times the aspect ratio: 3 * 800 / 300 = 8 for the landscape target.
  EXPECT_NEAR((right - centre).Magnitude(), c.size * w / h, 1e-3f);

  engine::Ray ray = camera->ScreenPointToRay({w * 0.3f, h * 0.6f, 0});
  ExpectNear(ray.direction, go->GetTransform().Rotation() * Vector3::Forward(), 1e-5f, "ray direction");
  // The z given to the conversion is a distance from the camera, so passing the near plane's
  // distance yields the expected origin.
  ExpectNear(ray.origin, camera->ScreenToWorldPoint({w * 0.3f, h * 0.6f, camera->NearClipPlane()}), 1e-4f,
             "ray origin on the near plane");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversions,
    ::testing::Values(CameraCase{"default", {0, 0, -10}, 0, 5, 0, 0}, CameraCase{"moved and wide", {3, -2, -10}, 0, 9.6f, 0, 0},
                      CameraCase{"turned", {1, 1, -5}, 30, 2, 0, 0},
                      CameraCase{"render target", {0, 0, -10}, 0, 4, 1080, 1920},
                      CameraCase{"landscape target, turned", {-4, 2, -10}, -90, 3, 800, 300}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest allows only letters, digits and underscores in these names, so "moved and wide"
      // becomes "moved_and_wide". The cast matters because isalnum is undefined for negative char
      // values.
      for (auto& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST(MainCamera, IsTheActiveMainCameraOfLowestDepth) {
  engine::World world;
  EXPECT_EQ(engine::Camera::Main(), nullptr);
  auto* a = engine::GameObject::Create("a")->AddComponent<engine::Camera>();
  auto* b = engine::GameObject::Create("b")->AddComponent<engine::Camera>();
  auto* notMain = engine::GameObject::Create("c")->AddComponent<engine::Camera>();
  notMain->SetMain(false);
  // This is the lowest depth of the three, so the camera would win if the main flag were ignored.
  notMain->SetDepth(-10);
  a->SetDepth(2);
  b->SetDepth(1);
  // The lower depth decides, not the order of creation: a was made first but has depth 2 against
  // 1.
  EXPECT_EQ(engine::Camera::Main(), b);
  b->GetGameObject().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(), a);
  world.Destroy(&a->GetGameObject());
  // Destroying a takes effect here without a world step in between. Of the two cameras left, b is
  // inactive and the other is not marked main.
  EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
