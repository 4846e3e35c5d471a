// Transforms: local and world values through a parent chain, re-parenting with and without keeping
// the world position, sibling order, lookup by name, and component queries across the hierarchy.

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

// The tolerance absorbs the rounding that rotations and scales bring in.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The order of the members matters: each one is built from those above it. The references p and c
// stay valid only while both objects live.
struct Hierarchy : ::testing::Test {
  World world;
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  Transform& p = parent->GetTransform();
  Transform& c = child->GetTransform();
};

TEST_F(Hierarchy, WorldValuesComposeTranslationRotationAndScale) {
  p.SetLocalPosition({10, 0, 0});
  p.SetLocalEulerAngles({0, 0, 90});
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({1, 0, 0});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned a quarter about z to (0, 2, 0) and then
  // moved by 10 along x.
  ExpectNear(c.Position(), {10, 2, 0});
  ExpectNear(c.LossyScale(), {2, 2, 2});
  c.SetPosition({10, 4, 5});
  // The same steps backwards: (10, 4, 5) less the parent's position is (0, 4, 5), turned back it
  // is (4, 0, 5), and halved it is (2, 0, 2.5).
  ExpectNear(c.LocalPosition(), {2, 0, 2.5f});
  ExpectNear(c.InverseTransformPoint(c.TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST_F(Hierarchy, EulerAnglesRoundTrip) {
  // Single axes come first, then a mix of all three, which only comes back unchanged if the setter
  // and getter use the same rotation order.
  for (Vector3 e : {Vector3{0, 0, 45}, Vector3{30, 0, 0}, Vector3{0, 60, 0}, Vector3{10, 20, 30}}) {
    c.SetLocalEulerAngles(e);
    ExpectNear(c.LocalEulerAngles(), e);
  }
  c.SetLocalEulerAngles({0, 0, 450});  // beyond a turn wraps
  ExpectNear(c.LocalEulerAngles(), {0, 0, 90});
}

TEST_F(Hierarchy, SetParentKeepsWorldPositionOrLocalValues) {
  p.SetLocalPosition({5, 5, 0});
  c.SetLocalPosition({1, 0, 0});
  GameObject* other = world.CreateGameObject("other");
  other->GetTransform().SetLocalPosition({-3, 0, 0});
  other->GetTransform().SetLocalScale({2, 2, 2});

  c.SetParent(&other->GetTransform(), true);
  // The world position stays at (6, 5, 0), so the local values are worked out anew: (6 + 3) / 2 =
  // 4.5 and 5 / 2 = 2.5, with a local scale of one half to cancel the new parent's 2.
  ExpectNear(c.Position(), {6, 5, 0});
  ExpectNear(c.LossyScale(), {1, 1, 1});

  c.SetParent(&p, false);
  // Now the local values stay and the world position moves instead, to 5 + 4.5 = 9.5 and 5 + 2.5 =
  // 7.5.
  ExpectNear(c.LocalPosition(), {4.5f, 2.5f, 0});
  ExpectNear(c.Position(), {9.5f, 7.5f, 0});
}

TEST_F(Hierarchy, ParentingUnderItsOwnDescendantIsRefused) {
  ScopedLogCapture capture;
  // Accepting this would close the parent chain into a loop. The call must leave both links
  // untouched and log one error.
  p.SetParent(&c);
  EXPECT_EQ(c.Parent(), &p);
  EXPECT_EQ(p.Parent(), nullptr);
  EXPECT_EQ(capture.Errors(), 1);
}

TEST_F(Hierarchy, SiblingOrderAndFindByNameOrPath) {
  GameObject* second = GameObject::Create("second", p);
  GameObject* grand = GameObject::Create("grand", second->GetTransform());
  EXPECT_EQ(second->GetTransform().GetSiblingIndex(), 1);
  second->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), &second->GetTransform());
  EXPECT_EQ(p.Find("child"), &c);
  // Each slash goes down one level, so a deeper object is found only by its full path from p.
  EXPECT_EQ(p.Find("second/grand"), &grand->GetTransform());
  EXPECT_EQ(p.Find("grand"), nullptr) << "only direct children by plain name";
  EXPECT_EQ(p.Find("second/nothing"), nullptr);
}

TEST_F(Hierarchy, ReparentingIntoAnInactiveParentDisablesAndBackEnables) {
  struct Flag : Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  auto* flag = child->AddComponent<Flag>();
  GameObject* sleeping = world.CreateGameObject("sleeping");
  sleeping->SetActive(false);
  c.SetParent(&sleeping->GetTransform());
  EXPECT_FALSE(child->ActiveInHierarchy());
  c.SetParent(&p);
  EXPECT_TRUE(child->ActiveInHierarchy());
  // The first enable comes from adding the component to an active object, the second from the move
  // back under p. The component's own enabled state is never touched.
  EXPECT_EQ(flag->enables, 2);
  EXPECT_EQ(flag->disables, 1);
}

struct Marker : Component {};
struct Other : Component {};

TEST_F(Hierarchy, ComponentQueriesAcrossTheHierarchy) {
  auto* onParent = parent->AddComponent<Marker>();
  GameObject* hidden = GameObject::Create("hidden", c);
  auto* onHidden = hidden->AddComponent<Other>();
  hidden->SetActive(false);
  EXPECT_EQ(child->GetComponentInParent<Marker>(), onParent);
  EXPECT_EQ(parent->GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(parent->GetComponentInChildren<Other>(true), onHidden);
  // Transforms are found like other components, and the search includes the object it starts from:
  // parent and child make two, and the inactive one is the third.
  EXPECT_EQ(parent->GetComponentsInChildren<Transform>().size(), 2u);
  EXPECT_EQ(parent->GetComponentsInChildren<Transform>(true).size(), 3u);
  EXPECT_EQ(hidden->GetComponentInParent<Other>(), nullptr) << "inactive objects only when asked";
  EXPECT_EQ(hidden->GetComponentInParent<Other>(true), onHidden);
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(), onParent) << "its active ancestors still count";
}

TEST_F(Hierarchy, WorldMatrixCacheFollowsParentChanges) {
  // This read gives the child's matrix a chance to be cached. The next one would return the old
  // origin if a change to the parent did not reach the child.
  ExpectNear(c.Position(), {0, 0, 0});
  p.SetLocalPosition({1, 2, 3});
  ExpectNear(c.Position(), {1, 2, 3});
  unsigned before = c.Version();
  // Only the parent is touched, yet the child's version must change, because its world matrix
  // depends on the parent's scale.
  p.SetLocalScale({3, 3, 3});
  EXPECT_NE(c.Version(), before);
}

}  // namespace
