/*
 * Checks small helpers for remapping numbers, picking random elements, resetting and clearing
 * transforms, setting the sides of a rectangle and finding a screen position. Tests that use scene
 * objects declare a world first and leave it to own them, so the raw pointers are not deleted
 * here. The four rectangle sides share one parameterised test, whose rows carry the function to
 * call and the offsets expected afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/util/extensions_methods.hpp"
#include "framework/util/math_extensions.hpp"
#include "framework/util/transform_extensions.hpp"

namespace {

using namespace Quelvar::Core::Extensions;

TEST(MathExtensions, RemapsWithoutClamping) {
  // The position within the source range is carried over to the target range: 0.33 + 1.5 * (0.66 -
  // 0.33) = 0.825. An input outside the source range gives a result outside the target, as -1 does
  // below.
  EXPECT_NEAR(MathExtensions::GetClampedValueFromZeroToOne(1.5f, 0, 1, 0.33f, 0.66f), 0.825f, 1e-6f);
  EXPECT_FLOAT_EQ(MathExtensions::GetClampedValueFromZeroToOne(2, 0, 4, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(MathExtensions::GetClampedValueFromZeroToOne(-1, 0, 1, 0, 1), -1.0f);
}

TEST(ExtensionsMethods, RandomPicksCoverTheWholeRange) {
  engine::World world;
  std::vector<int> list{1, 2, 3};
  std::set<int> seen;
  // With even odds, 200 draws from three elements practically cannot miss one.
  for (int i = 0; i < 200; ++i) seen.insert(ExtensionsMethods::RandomFromList(list));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));  // the last element included
  const int one[] = {7};
  EXPECT_EQ(ExtensionsMethods::RandomFromArray(one), 7);
  // An empty list has no element to return, so the pick throws.
  EXPECT_THROW(ExtensionsMethods::RandomFromList(std::vector<int>{}), std::out_of_range);
}

TEST(ExtensionsMethods, SetParentAndSetDefaultResetsPositionAndScaleButNotRotation) {
  engine::World world;
  auto* parent = world.CreateGameObject("parent");
  // The parent is moved, turned and scaled unevenly, so a child that kept its world position or
  // size would not end up with the local values expected below.
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 45});
  parent->GetTransform().SetLocalScale({3, 0.5f, 1});
  auto* child = world.CreateGameObject("child");
  child->GetTransform().SetPosition({3, 4, 0});
  child->GetTransform().SetLocalScale({2, 2, 2});
  child->GetTransform().SetLocalEulerAngles({0, 0, 30});
  ExtensionsMethods::SetParentAndSetDefault(child->GetTransform(), &parent->GetTransform());
  EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_EQ(child->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(child->GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
  // The local angle is what survives. Keeping the world angle of 30 under a parent turned by 45
  // would have made it -15.
  EXPECT_NEAR(child->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
  EXPECT_NEAR(child->GetTransform().EulerAngles().z, 75.0f, 1e-3f);  // the parent's 45 on top
}

TEST(TransformExtensions, ChildrenInOrderAndClearDestroysThem) {
  engine::World world;
  auto* root = world.CreateGameObject("root");
  auto* a = engine::GameObject::Create("a", root->GetTransform());
  auto* b = engine::GameObject::Create("b", root->GetTransform());
  // Present to show that the list stops at direct children; the count below stays two.
  engine::GameObject::Create("grandchild", a->GetTransform());
  auto children = TransformExtensions::GetAllChilds(root->GetTransform());
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], &a->GetTransform());
  EXPECT_EQ(children[1], &b->GetTransform());

  // Handles can be asked whether their object is alive, which the raw pointers a and b cannot
  // after Clear.
  engine::Handle<engine::GameObject> ha(a), hb(b);
  // The same transform comes back, so calls can be chained.
  EXPECT_EQ(&TransformExtensions::Clear(root->GetTransform()), &root->GetTransform());
  EXPECT_FALSE(ha.IsAlive());
  EXPECT_FALSE(hb.IsAlive());
  // The objects count as dead right after Clear, but the child count is checked once the world has
  // stepped.
  world.Step(0.016f);
  EXPECT_EQ(root->GetTransform().ChildCount(), 0);
}

struct SideCase {
  const char* name;
  // A plain function pointer, so one test body can drive all four setters.
  engine::RectTransform& (*set)(engine::RectTransform&, float);
  engine::Vector2 offsetMin, offsetMax;  // expected after setting 20 on a rectangle with offsets (-50,-40) and (50,40)
};

class RectSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(RectSides, SetOneCornerCoordinateAndKeepTheRest) {
  engine::World world;
  auto* rt = world.CreateGameObject("panel")->AddComponent<engine::RectTransform>();
  // With the anchors together and the pivot in the middle, a size of 100 x 80 reaches half of it
  // to either side, which gives the starting offsets (-50, -40) and (50, 40).
  rt->SetSizeDelta({100, 80});
  EXPECT_EQ(&GetParam().set(*rt, 20.0f), rt);
  EXPECT_EQ(rt->OffsetMin(), GetParam().offsetMin);
  EXPECT_EQ(rt->OffsetMax(), GetParam().offsetMax);
}

// Right and Top measure inwards from the far edge, so 20 becomes -20 in the upper offset; Left and
// Bottom write 20 as it is. GoogleTest builds test names from the name field, so it must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sides, RectSides,
    ::testing::Values(SideCase{"Left", &TransformExtensions::Left, {20, -40}, {50, 40}},
                      SideCase{"Right", &TransformExtensions::Right, {-50, -40}, {-20, 40}},
                      SideCase{"Bottom", &TransformExtensions::Bottom, {-50, 20}, {50, 40}},
                      SideCase{"Top", &TransformExtensions::Top, {-50, -40}, {50, -20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformExtensions, PositionOnScreenIsInTheCanvasUnits) {
  engine::World world;  // a 540 x 960 screen
  auto* cameraObject = world.CreateGameObject("camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  // The orthographic size is half the visible height, so 5 shows 10 units.
  cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(5);
  auto* canvas = world.CreateGameObject("canvas");
  auto* rect = canvas->AddComponent<engine::RectTransform>();
  // With both anchors on the same point, the size delta below is the size of the rectangle itself.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetSizeDelta({1080, 1920});  // a canvas at twice the screen's resolution
  auto* target = world.CreateGameObject("target");
  target->GetTransform().SetPosition({2.5f, -2.5f, 0});
  engine::Vector3 p = TransformExtensions::GetPositionOnScreen(target->GetTransform(), *canvas);
  // 96 pixels a unit (960 pixels for 10 units): screen point (270 + 240, 480 - 240), doubled.
  EXPECT_NEAR(p.x, 1020.0f, 1e-3f);
  EXPECT_NEAR(p.y, 480.0f, 1e-3f);
  // The camera is 10 units away from the target, and that depth does not enter the result.
  EXPECT_EQ(p.z, 0.0f);
}

}  // namespace
