// Instantiating templates and objects, and copying data assets at run time: the copy's references
// point into the copy, it wakes as the life cycle says (after its references are set), run-time
// subscribers stay behind, and the template itself never wakes or updates.

#include <gtest/gtest.h>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/transform.hpp"
#include "support/data_test.hpp"

using namespace engine;
using enginetest::Board;
using enginetest::Piece;
using enginetest::Tuning;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class InstantiateTest : public enginetest::DataTest {
 protected:
  std::shared_ptr<Prefab> picture = Resources::Load<Prefab>("Prefabs/Picture");
};

Piece* PieceAt(GameObject& root, const char* path) {
  Transform* t = root.GetTransform().Find(path);
  return t ? t->GetGameObject().GetComponent<Piece>() : nullptr;
}

TEST_F(InstantiateTest, CopyOfATemplatePointsIntoItself) {
  ASSERT_TRUE(picture);
  GameObject* copy = Instantiate(picture);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), "Picture(Clone)");
  Piece* sun = PieceAt(*copy, "GameRoot/sun");
  Piece* moon = PieceAt(*copy, "GameRoot/moon");
  ASSERT_TRUE(sun && moon);  // the objects under the root keep their names
  Piece* templateMoon = PieceAt(picture->Root(), "GameRoot/moon");

  EXPECT_EQ(sun->partner.Get(), moon);
  EXPECT_EQ(moon->partner.Get(), sun);
  EXPECT_EQ(sun->target.Get(), copy);
  EXPECT_EQ(sun->anchor.Get(), copy->GetTransform().Find("GameRoot"));
  ASSERT_EQ(sun->slots.size(), 1u);
  EXPECT_EQ(sun->slots[0].View.Get(), moon);
  EXPECT_NE(sun->slots[0].View.Get(), templateMoon);
  ASSERT_EQ(sun->onHit.WiredListeners().size(), 1u);
  EXPECT_EQ(sun->onHit.WiredListeners()[0].target.Get(), moon);
  auto* board = copy->GetComponent<Board>();
  EXPECT_EQ(board->first.Get(), sun);
  EXPECT_EQ(board->pieces[1].Get(), moon);
  // Assets are shared, values copied.
  EXPECT_EQ(sun->note, PieceAt(picture->Root(), "GameRoot/sun")->note);
  EXPECT_EQ(sun->label, "Sun");
  EXPECT_EQ(sun->GetGameObject().Layer(), 3);
  EXPECT_FALSE(moon->GetGameObject().ActiveSelf());
  EXPECT_FALSE(moon->Enabled());

  // Wired listeners call the copy's own components.
  sun->onHit.Invoke(4);
  EXPECT_EQ(moon->calls, std::vector<std::string>{"Hit 4"});
  EXPECT_TRUE(templateMoon->calls.empty());
}

TEST_F(InstantiateTest, CopyWakesWithItsReferencesSetAndTheTemplateNeverDoes) {
  GameObject* copy = Instantiate(picture);
  // Awake sees the remapped partner; the inactive moon does not wake.
  EXPECT_EQ(journal, std::vector<std::string>{"sun.Awake partner=moon"});
  world.StepFrames(3, kDt);
  EXPECT_EQ(PieceAt(*copy, "GameRoot/sun")->updates, 3);
  EXPECT_EQ(PieceAt(picture->Root(), "GameRoot/sun")->updates, 0);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(InstantiateTest, CopyUnderAParentKeepsItsLocalPlaceAndAtTheRootItsWorldPlace) {
  GameObject* holder = world.CreateGameObject("Holder");
  holder->GetTransform().SetLocalPosition({10, 0, 0});
  GameObject* sunTemplate = &picture->Root().GetTransform().Find("GameRoot/sun")->GetGameObject();

  GameObject* under = Instantiate(*sunTemplate, &holder->GetTransform());
  EXPECT_EQ(under->GetTransform().Parent(), &holder->GetTransform());
  EXPECT_FLOAT_EQ(under->GetTransform().LocalPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(under->GetTransform().Position().x, 11.5f);

  picture->Root().GetTransform().Find("GameRoot")->SetLocalPosition({0, 1, 0});
  GameObject* atRoot = Instantiate(*sunTemplate);
  EXPECT_EQ(atRoot->GetTransform().Parent(), nullptr);
  EXPECT_EQ(atRoot->GetScene(), world.Scenes().ActiveScene());
  EXPECT_FLOAT_EQ(atRoot->GetTransform().Position().y, -1.0f);
  // A copy of part of a template: references to objects outside the copied part stay on the originals.
  Piece* piece = atRoot->GetComponent<Piece>();
  EXPECT_EQ(piece->partner.Get(), PieceAt(picture->Root(), "GameRoot/moon"));
}

TEST_F(InstantiateTest, RunTimeSubscribersAreNotCopied) {
  GameObject* first = Instantiate(picture);
  Piece* sun = PieceAt(*first, "GameRoot/sun");
  int heard = 0;
  sun->changed.Add([&](int) { ++heard; });
  sun->onHit.AddListener([&](int) { ++heard; });
  sun->calls.push_back("run-time state");

  Piece* copy = Instantiate(*sun);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetGameObject().Name(), "sun(Clone)");
  EXPECT_EQ(copy->changed.Count(), 0);
  EXPECT_EQ(copy->onHit.RuntimeListenerCount(), 0);
  EXPECT_EQ(copy->onHit.WiredListeners().size(), 1u);  // wired in the file: part of the data
  EXPECT_TRUE(copy->calls.empty());                   // not a serialised field
  copy->onHit.Invoke(1);
  EXPECT_EQ(heard, 0);
}

TEST_F(InstantiateTest, DestroyingTheCopyLeavesTheTemplateWhole) {
  GameObject* copy = Instantiate(picture);
  world.Destroy(copy);
  world.Step(kDt);
  Piece* sun = PieceAt(picture->Root(), "GameRoot/sun");
  ASSERT_TRUE(sun);
  EXPECT_TRUE(sun->partner);
  GameObject* again = Instantiate(picture);
  EXPECT_EQ(PieceAt(*again, "GameRoot/sun")->partner.Get(), PieceAt(*again, "GameRoot/moon"));
  // A template cannot be destroyed like a scene object.
  world.Destroy(&picture->Root());
  EXPECT_TRUE(picture->Root().IsAlive());
}

TEST_F(InstantiateTest, RunTimeCopyOfADataAssetIsIndependent) {
  auto original = Resources::Load<Tuning>("Data/Tuning");
  ASSERT_TRUE(original);
  auto copy = InstantiateAsset(original);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(copy->AssetName(), "Tuning(Clone)");
  EXPECT_TRUE(copy->AssetPath().empty());
  EXPECT_FLOAT_EQ(copy->_distanceToPlaceCell, 0.75f);
  EXPECT_EQ(copy->_levelToShowSkip, 5);
  ASSERT_EQ(copy->levels.size(), 2u);
  EXPECT_EQ(copy->levels[1].Address(), "Levels/Level_002");
  EXPECT_EQ(copy->notes, original->notes);  // nested assets are shared references

  copy->_levelToShowSkip = 9;
  copy->levels.clear();
  EXPECT_EQ(original->_levelToShowSkip, 5);
  EXPECT_EQ(original->levels.size(), 2u);
  // The resource store still hands out the original.
  EXPECT_EQ(Resources::Load<Tuning>("Data/Tuning"), original);
}

TEST_F(InstantiateTest, UnregisteredTypesCannotBeCopied) {
  struct Loose : Component {};
  GameObject* go = world.CreateGameObject("Holder");
  go->AddComponent<Loose>();
  go->AddComponent<Piece>()->order = 3;
  GameObject* copy = Instantiate(*go);
  EXPECT_FALSE(copy->GetComponent<Loose>());
  EXPECT_EQ(copy->GetComponent<Piece>()->order, 3);
  EXPECT_EQ(log.Count("cannot be copied and is left out"), 1);

  struct LooseAsset : DataAsset {};
  EXPECT_FALSE(InstantiateAsset(LooseAsset{}));
  EXPECT_EQ(log.Count("is not a registered data asset type"), 1);
}

}  // namespace
