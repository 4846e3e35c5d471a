/*
 * Checks which 2D collider a point query returns and what bounds the shapes report. Each table row
 * builds its objects in a fresh world, asks for one point and compares the name of the object hit.
 * The helpers create objects without naming a world, so a World has to exist before they are
 * called. Where shapes overlap, the smaller z wins, and at equal z the object made last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider_2d.hpp"

using namespace engine;

namespace {

struct ShapeCase {
  std::string name;
  // Runs after the world has been made and before the query. Only the row that destroys its object
  // uses the argument.
  std::function<void(World&)> build;  // builds one or more colliders
  Vector2 point;
  std::string expected;  // object name, "" for none
  // Rows that leave this out use the default mask, which excludes the ignore-raycast layer.
  std::uint32_t mask = PhysicsLayers::kDefaultRaycast;
};

// The depth z plays no part in whether the point is inside; it only decides between overlapping
// shapes.
GameObject* Box(const std::string& name, Vector2 at, Vector2 size, float z = 0.0f) {
  auto* go = GameObject::Create(name);
  go->GetTransform().SetPosition({at.x, at.y, z});
  go->AddComponent<BoxCollider2D>()->SetSize(size);
  return go;
}

GameObject* Circle(const std::string& name, Vector2 at, float radius) {
  auto* go = GameObject::Create(name);
  go->GetTransform().SetPosition({at.x, at.y, 0});
  go->AddComponent<CircleCollider2D>()->SetRadius(radius);
  return go;
}

// An L of three unit squares: (0..2, 0..1) plus (0..1, 1..2).
GameObject* LShape(const std::string& name) {
  auto* go = GameObject::Create(name);
  // The corners run around the outline in order. The notch at (1, 1) makes the shape concave, so a
  // test that treated it as convex would wrongly accept (1.5, 1.5).
  go->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  return go;
}

}  // namespace

TEST(PhysicsOverlapPoint, ShapesContainTheirPoints) {
  const std::vector<ShapeCase> cases = {
      {"box inside", [](World&) { Box("b", {0, 0}, {2, 1}); }, {0.9f, 0.4f}, "b"},
      {"box edge counts", [](World&) { Box("b", {0, 0}, {2, 1}); }, {1.0f, 0.5f}, "b"},
      {"box just outside", [](World&) { Box("b", {0, 0}, {2, 1}); }, {1.01f, 0.0f}, ""},
      {"box offset", [](World&) { GameObject* g = Box("b", {0, 0}, {1, 1});
         // The unit box now covers x from 2.5 to 3.5, so 3.4 is inside.
         g->GetComponent<BoxCollider2D>()->SetOffset({3, 0}); }, {3.4f, 0}, "b"},
      {"box offset leaves its old place", [](World&) { GameObject* g = Box("b", {0, 0}, {1, 1});
         g->GetComponent<BoxCollider2D>()->SetOffset({3, 0}); }, {0, 0}, ""},
      {"box turned 45 degrees", [](World&) { GameObject* g = Box("b", {0, 0}, {2, 0.2f});
         // The point (0.6, 0.6) lies about 0.85 from the centre along the turned bar, within its
         // half length of 1.
         g->GetTransform().SetEulerAngles({0, 0, 45}); }, {0.6f, 0.6f}, "b"},
      {"box turned misses the other diagonal", [](World&) { GameObject* g = Box("b", {0, 0}, {2, 0.2f});
         // The mirrored point is just as far away, but across the bar, whose half thickness is
         // only 0.1.
         g->GetTransform().SetEulerAngles({0, 0, 45}); }, {0.6f, -0.6f}, ""},
      {"box under a scaled parent", [](World&) {
         auto* parent = GameObject::Create("p");
         parent->GetTransform().SetLocalScale({3, 1, 1});
         GameObject* g = Box("b", {0, 0}, {1, 1});
         // With false the child keeps its local values, so the parent's scale acts on it: the half
         // width becomes 0.5 * 3 = 1.5, and 1.4 is inside.
         g->GetTransform().SetParent(&parent->GetTransform(), false); }, {1.4f, 0}, "b"},
      {"box of zero scale", [](World&) { Box("b", {0, 0}, {1, 1})->GetTransform().SetLocalScale({0, 0, 0}); },
       {0, 0}, ""},
      {"circle inside", [](World&) { Circle("c", {1, 1}, 0.5f); }, {1.3f, 1.3f}, "c"},
      {"circle rim counts", [](World&) { Circle("c", {1, 1}, 0.5f); }, {1.5f, 1.0f}, "c"},
      {"circle corner of its box is outside", [](World&) { Circle("c", {1, 1}, 0.5f); }, {1.45f, 1.45f}, ""},
      {"circle stretched into an ellipse", [](World&) {
         // The half axis along x is 0.5 * 4 = 2, so 1.9 is inside; an unscaled circle would end at
         // 0.5.
         Circle("c", {0, 0}, 0.5f)->GetTransform().SetLocalScale({4, 1, 1}); }, {1.9f, 0}, "c"},
      {"polygon inside the foot", [](World&) { LShape("l"); }, {1.5f, 0.5f}, "l"},
      {"polygon inside the stem", [](World&) { LShape("l"); }, {0.5f, 1.5f}, "l"},
      {"polygon notch is outside", [](World&) { LShape("l"); }, {1.5f, 1.5f}, ""},
      {"polygon inner corner counts", [](World&) { LShape("l"); }, {1.0f, 1.0f}, "l"},
      {"polygon of two points is empty", [](World&) {
         // The point lies right on the line between the two corners, yet there is no hit: two
         // points enclose no area.
         GameObject::Create("p")->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}}); },
       {0.5f, 0.5f}, ""},
      {"disabled collider", [](World&) { Box("b", {0, 0}, {1, 1})->GetComponent<BoxCollider2D>()->SetEnabled(false); },
       {0, 0}, ""},
      {"inactive object", [](World&) { Box("b", {0, 0}, {1, 1})->SetActive(false); }, {0, 0}, ""},
      {"destroyed object", [](World& w) { w.Destroy(Box("b", {0, 0}, {1, 1})); }, {0, 0}, ""},
      {"ignore-raycast layer", [](World&) { Box("b", {0, 0}, {1, 1})->SetLayer(PhysicsLayers::kIgnoreRaycast); },
       {0, 0}, ""},
      {"layer outside the mask", [](World&) { Box("b", {0, 0}, {1, 1})->SetLayer(3); }, {0, 0}, "",
       ~PhysicsLayers::Bit(3)},
      {"overlap: nearer to the camera wins", [](World&) {
         // The winner is neither the first nor the last one made, so only its depth of -0.5 can
         // explain the answer.
         Box("back", {0, 0}, {2, 2}, 0.0f);
         Box("front", {0, 0}, {2, 2}, -0.5f);
         Box("behind", {0, 0}, {2, 2}, 1.0f); }, {0, 0}, "front"},
      {"overlap at equal depth: made last wins", [](World&) {
         // The circle is the newest object but does not contain the point. It must not displace
         // "newer", so age counts only among the shapes that do contain it.
         Box("older", {0, 0}, {2, 2});
         Box("newer", {0, 0}, {2, 2});
         Circle("newest-elsewhere", {5, 5}, 1); }, {0, 0}, "newer"},
      {"overlap: only the one that contains the point", [](World&) {
         // The boxes cover x from -1.75 to -0.25 and from 0.25 to 1.75, so 0.9 is in the right one
         // only.
         Box("left", {-1, 0}, {1.5f, 1});
         Box("right", {1, 0}, {1.5f, 1}); }, {0.9f, 0}, "right"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps earlier colliders out of the query.
    World world;
    c.build(world);
    Collider2D* hit = PhysicsWorld::Of(world).OverlapPoint(c.point, c.mask);
    if (c.expected.empty()) {
      // On an unwanted hit the message names the object that was found.
      EXPECT_EQ(hit, nullptr) << (hit ? hit->Name() : "");
    } else {
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->Name(), c.expected);
    }
  }
}

TEST(PhysicsOverlapPoint, TheChoiceAmongOverlapsDoesNotDependOnRegistrationOrder) {
  World world;
  GameObject* older = Box("older", {0, 0}, {2, 2});
  Box("newer", {0, 0}, {2, 2});
  // Re-enabling the older one moves it to the end of the registry; the answer stays the same.
  older->SetActive(false);
  older->SetActive(true);
  // Asking repeatedly shows that a query does not itself change the next answer.
  for (int i = 0; i < 3; ++i) {
    Collider2D* hit = Physics2D::OverlapPoint({0, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "newer");
  }
}

TEST(PhysicsOverlapPoint, BoundsCoverEachShape) {
  World world;
  GameObject* box = Box("b", {1, 2}, {2, 4});
  box->GetTransform().SetEulerAngles({0, 0, 90});
  Bounds bb = box->GetComponent<BoxCollider2D>()->WorldBounds();
  // Extents are half sizes: 1 by 2 before the turn, 2 by 1 after a quarter turn. The centre stays
  // where the object is.
  EXPECT_NEAR(bb.extents.x, 2.0f, 1e-4f);
  EXPECT_NEAR(bb.extents.y, 1.0f, 1e-4f);
  EXPECT_NEAR(bb.center.x, 1.0f, 1e-4f);
  EXPECT_NEAR(bb.center.y, 2.0f, 1e-4f);

  GameObject* circle = Circle("c", {0, 0}, 1.0f);
  circle->GetTransform().SetLocalScale({2, 1, 1});
  circle->GetTransform().SetEulerAngles({0, 0, 90});
  Bounds cb = circle->GetComponent<CircleCollider2D>()->WorldBounds();
  // The scale acts before the turn. The radius of 1 is doubled along the circle's own x axis, and
  // the quarter turn lays that long axis along y.
  EXPECT_NEAR(cb.extents.x, 1.0f, 1e-4f);
  EXPECT_NEAR(cb.extents.y, 2.0f, 1e-4f);

  Bounds lb = LShape("l")->GetComponent<PolygonCollider2D>()->WorldBounds();
  // The bounds enclose the full 2 by 2 square, notch included, and have no depth.
  EXPECT_EQ(lb.Min(), Vector3(0, 0, 0));
  EXPECT_EQ(lb.Max(), Vector3(2, 2, 0));
}
