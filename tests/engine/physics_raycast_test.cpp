/*
 * Checks which 3D box a ray hits first, how far away and at what point. Each table row starts from
 * the same scene, lets its arrange step change it, casts one ray and compares the result. The
 * later tests cover ties, objects that are outside the world's scenes, and bounds after the
 * transform has changed. Distances follow from the front faces: a unit box at z = 0 begins at
 * -0.5, which is 9.5 from a start at z = -10.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"

using namespace engine;

namespace {

// Two unit boxes on the z axis, "near" at z = 0 and "far" at z = 5, and a ray from z = -10 looking
// down +z unless a case says otherwise.
struct RayScene {
  // Declared first, so that it exists before the constructor body creates objects, which go into
  // it without being told so.
  World world;
  GameObject* nearObj = nullptr;
  GameObject* farObj = nullptr;
  BoxCollider* nearBox = nullptr;
  BoxCollider* farBox = nullptr;

  // Both boxes keep their default size of one unit. Their front faces are at z = -0.5 and 4.5,
  // which gives the distances 9.5 and 14.5 used in most rows.
  RayScene() {
    nearObj = GameObject::Create("near");
    nearBox = nearObj->AddComponent<BoxCollider>();
    farObj = GameObject::Create("far");
    farObj->GetTransform().SetPosition({0, 0, 5});
    farBox = farObj->AddComponent<BoxCollider>();
  }
};

struct RayCase {
  std::string name;
  // Changes the scene before the ray is cast. It may be empty, in which case the scene is used as
  // built.
  std::function<void(RayScene&)> arrange;
  Ray ray{Vector3(0, 0, -10), Vector3(0, 0, 1)};
  float maxDistance = std::numeric_limits<float>::infinity();
  std::uint32_t mask = PhysicsLayers::kDefaultRaycast;
  std::string expected;  // name of the hit object, "" for no hit
  // Compared only if a hit is expected.
  float distance = 0.0f;
};

// Looks along +z despite its name.
const Ray kDown{Vector3(0, 0, -10), Vector3(0, 0, 1)};

}  // namespace

TEST(PhysicsRaycast, FindsTheNearestQualifyingCollider) {
  const std::vector<RayCase> cases = {
      {"nearest of two", nullptr, kDown, std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast,
       "near", 9.5f},
      {"mask leaves the near layer out", [](RayScene& s) { s.nearObj->SetLayer(5); }, kDown,
       std::numeric_limits<float>::infinity(), ~PhysicsLayers::Bit(5), "far", 14.5f},
      {"ignore-raycast layer is out of the default mask",
       [](RayScene& s) { s.nearObj->SetLayer(PhysicsLayers::kIgnoreRaycast); }, kDown,
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
      {"ignore-raycast layer is hit by an explicit mask",
       [](RayScene& s) { s.nearObj->SetLayer(PhysicsLayers::kIgnoreRaycast); }, kDown,
       std::numeric_limits<float>::infinity(), PhysicsLayers::kAll, "near", 9.5f},
      {"disabled collider", [](RayScene& s) { s.nearBox->SetEnabled(false); }, kDown,
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
      {"inactive object", [](RayScene& s) { s.nearObj->SetActive(false); }, kDown,
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
      {"inactive parent", [](RayScene& s) {
         auto* parent = GameObject::Create("parent");
         s.nearObj->GetTransform().SetParent(&parent->GetTransform());
         // The near object's own active flag is untouched; being below an inactive parent is
         // enough to take its collider out.
         parent->SetActive(false);
       },
       kDown, std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
      {"destroyed this frame", [](RayScene& s) { s.world.Destroy(s.nearObj); }, kDown,
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
      {"destroyed collider component", [](RayScene& s) { s.world.Destroy(s.nearBox); }, kDown,
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
      {"re-enabled collider is hit again", [](RayScene& s) {
         s.nearBox->SetEnabled(false);
         // Switching the collider back on has to enter it for queries again at once, with no frame
         // in between.
         s.nearBox->SetEnabled(true);
       },
       kDown, std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "near", 9.5f},
      {"too short", nullptr, kDown, 9.0f, PhysicsLayers::kDefaultRaycast, "", 0},
      {"length reaching the surface exactly", nullptr, kDown, 9.5f, PhysicsLayers::kDefaultRaycast, "near", 9.5f},
      {"pointing away", nullptr, Ray(Vector3(0, 0, -10), Vector3(0, 0, -1)), std::numeric_limits<float>::infinity(),
       PhysicsLayers::kDefaultRaycast, "", 0},
      {"starting inside a box skips it", nullptr, Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)),
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 4.5f},
      {"unlimited length", [](RayScene& s) {
         s.world.Destroy(s.nearObj);
         // The front face is now at 999999.5, so the expected distance is 1e6 + 9.5. An internal
         // limit on the ray's length would show up here.
         s.farObj->GetTransform().SetPosition({0, 0, 1e6f});
       },
       kDown, std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 1e6f + 9.5f},
      {"beside the boxes", nullptr, Ray(Vector3(0.6f, 0, -10), Vector3(0, 0, 1)),
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "", 0},
      {"turned box reaches along its diagonal", [](RayScene& s) {
         s.world.Destroy(s.farObj);
         s.nearBox->SetSize({3, 0.2f, 1});
         // The ray passes (0.7, 0.7), about 0.99 from the centre along the turned bar and within
         // its half length of 1.5.
         s.nearObj->GetTransform().SetEulerAngles({0, 0, 45});
       },
       Ray(Vector3(0.7f, 0.7f, -10), Vector3(0, 0, 1)), std::numeric_limits<float>::infinity(),
       PhysicsLayers::kDefaultRaycast, "near", 9.5f},
      {"turned box misses off its diagonal", [](RayScene& s) {
         s.world.Destroy(s.farObj);
         s.nearBox->SetSize({3, 0.2f, 1});
         // This ray passes (0.7, -0.7), about 0.99 across the bar, where the half thickness is
         // only 0.1. The bar's axis-aligned bounds do contain that point, so a test against the
         // bounds alone would report a hit.
         s.nearObj->GetTransform().SetEulerAngles({0, 0, 45});
       },
       Ray(Vector3(0.7f, -0.7f, -10), Vector3(0, 0, 1)), std::numeric_limits<float>::infinity(),
       PhysicsLayers::kDefaultRaycast, "", 0},
      {"scaled parent grows the box", [](RayScene& s) {
         s.world.Destroy(s.farObj);
         auto* parent = GameObject::Create("parent");
         parent->GetTransform().SetLocalScale({2, 2, 2});
         // Keeping the local values lets the parent's scale double the box. It now reaches x = 1,
         // which takes in the ray at 0.9, and its front face moves to z = -1, hence 9.0.
         s.nearObj->GetTransform().SetParent(&parent->GetTransform(), false);
       },
       Ray(Vector3(0.9f, 0, -10), Vector3(0, 0, 1)), std::numeric_limits<float>::infinity(),
       PhysicsLayers::kDefaultRaycast, "near", 9.0f},
      {"centre and size offset the box", [](RayScene& s) {
         s.world.Destroy(s.farObj);
         s.nearBox->SetCenter({3, 0, 0});
         // A depth of 4 puts the front face at z = -2, which is 8 from the start. The centre moves
         // the box to x = 3, where the ray runs.
         s.nearBox->SetSize({1, 1, 4});
       },
       Ray(Vector3(3, 0, -10), Vector3(0, 0, 1)), std::numeric_limits<float>::infinity(),
       PhysicsLayers::kDefaultRaycast, "near", 8.0f},
      {"flat box (no depth) is still hit", [](RayScene& s) {
         s.world.Destroy(s.farObj);
         // Without depth the front and back faces coincide at z = 0, 10 from the start. The hit
         // must not depend on the ray spending any distance inside the box.
         s.nearBox->SetSize({1, 1, 0});
       },
       kDown, std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "near", 10.0f},
      {"zero scale is never hit", [](RayScene& s) { s.nearObj->GetTransform().SetLocalScale({0, 0, 0}); }, kDown,
       std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
      {"oblique ray", [](RayScene& s) { s.world.Destroy(s.farObj); },
       Ray(Vector3(-10, 0, -10), Vector3(1, 0, 1)), std::numeric_limits<float>::infinity(),
       PhysicsLayers::kDefaultRaycast, "near", 9.5f * 1.41421356f},
      {"object moved after an earlier query", [](RayScene& s) {
         // This first query gives the physics world a chance to keep data about the box at its old
         // place.
         RaycastHit warm;
         PhysicsWorld::Of(s.world).Raycast(kDown, warm);
         // The box now covers x from 4.5 to 5.5, out of the ray's way, so an answer based on the
         // old place would still name "near".
         s.nearObj->GetTransform().SetPosition({5, 0, 0});
       },
       kDown, std::numeric_limits<float>::infinity(), PhysicsLayers::kDefaultRaycast, "far", 14.5f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    RayScene s;
    // An empty std::function throws when called, hence the check.
    if (c.arrange) c.arrange(s);
    RaycastHit hit;
    bool found = PhysicsWorld::Of(s.world).Raycast(c.ray, hit, c.maxDistance, c.mask);
    if (c.expected.empty()) {
      EXPECT_FALSE(found);
      // Goes on to the next row, since without a hit there is no collider to look at.
      continue;
    }
    ASSERT_TRUE(found);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->Name(), c.expected);
    // The tolerance is 0.001 up to a distance of 1000 and then grows with it, to about 1 for the
    // row at a million units, where neighbouring floats are 0.0625 apart.
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f * std::max(1.0f, c.distance * 1e-3f));
    // The point is derived from the expected distance, not the reported one, so the two results
    // are checked independently. For the oblique ray, 9.5 times the square root of 2 leads to z =
    // -0.5, which shows that distance is measured in world units along a direction of unit length.
    Vector3 p = c.ray.GetPoint(c.distance);
    EXPECT_NEAR(hit.point.x, p.x, 1e-2f);
    EXPECT_NEAR(hit.point.y, p.y, 1e-2f);
    EXPECT_NEAR(hit.point.z, p.z, std::max(1e-2f, std::fabs(p.z) * 1e-6f));
  }
}

// Both boxes sit at the origin and are hit at the same distance, so only the rule for ties
// decides. For rays the older collider wins, whereas the point query prefers the newer one.
TEST(PhysicsRaycast, EqualDistancesGoToTheColliderMadeFirst) {
  World world;
  auto* first = GameObject::Create("first");
  first->AddComponent<BoxCollider>();
  auto* second = GameObject::Create("second");
  second->AddComponent<BoxCollider>();
  // Disable and re-enable the first so that it sits behind the second in the registry.
  first->SetActive(false);
  first->SetActive(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDown, hit));
  EXPECT_EQ(hit.collider->Name(), "first");
}

TEST(PhysicsRaycast, TemplatesOutsideTheScenesAreNotHit) {
  World world;
  // The template belongs to this variable and to no scene until it is adopted.
  auto detached = GameObject::CreateDetached(world, "template");
  detached->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(kDown, hit));
  // Ownership passes to the world here, so from now on the object is reached through the returned
  // pointer. Its collider can be hit right away, without a step.
  GameObject* adopted = world.Adopt(std::move(detached), nullptr);
  ASSERT_TRUE(Physics::Raycast(kDown, hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), adopted);
  // One collider in all: adopting the template must not register it twice.
  EXPECT_EQ(PhysicsWorld::Of(world).ColliderCount(), 1);
  world.Destroy(adopted);
  // The count is read after a frame has run, which gives the destruction time to complete.
  world.Step(0.016f);
  EXPECT_EQ(PhysicsWorld::Of(world).ColliderCount(), 0);
  EXPECT_FALSE(Physics::Raycast(kDown, hit));
}

TEST(PhysicsRaycast, WorldBoundsFollowTheTransform) {
  World world;
  auto* go = GameObject::Create("box");
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({2, 1, 1});
  box->SetCenter({1, 0, 0});
  // With the transform still at its defaults, the bounds are simply the centre and half the size.
  Bounds b = box->WorldBounds();
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  EXPECT_EQ(b.extents, Vector3(1, 0.5f, 0.5f));

  go->GetTransform().SetPosition({10, 0, 0});
  go->GetTransform().SetEulerAngles({0, 0, 90});
  go->GetTransform().SetLocalScale({2, 2, 2});
  // Asks again after the transform has changed; the earlier result is a copy and does not follow.
  b = box->WorldBounds();
  // The centre (1, 0, 0) turns to (0, 1, 0), doubled, then moved; the long side now runs along y.
  EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
  // The half sizes (1, 0.5, 0.5) double to (2, 1, 1), and the quarter turn about z swaps the first
  // two, giving (1, 2, 1).
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
}
