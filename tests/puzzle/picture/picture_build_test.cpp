// The build of a picture as a level start runs it: hidden while its systems are made, shown a frame
// later; the roots checked; the views of enable conditions on the "GameCell" layer.

#include <gtest/gtest.h>

#include "puzzle/sorting/sorting_layer_system.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using GameModes::Sliced::Core::SlicedEnableConditions;

class PictureBuild : public PictureTest {
 protected:
  // A copy of a fixture, changed before it is built.
  SlicedObject* Build(const char* level, const std::function<void(engine::GameObject&)>& change) {
    auto prefab = SlicedObjectLoader::Load(std::string("Levels/Fixtures/") + level);
    EXPECT_TRUE(prefab);
    engine::GameObject* copy = engine::Instantiate(*prefab);
    copy->SetActive(false);
    change(*copy);
    picture = copy->GetComponent<SlicedObject>();
    picture->Init(effects, mode).Forget();
    return picture;
  }
};

TEST_F(PictureBuild, EveryPartIsReadyBeforeThePictureShows) {
  Build("SharedCells", [](engine::GameObject&) {});
  EXPECT_FALSE(picture->GetGameObject().ActiveSelf());
  ASSERT_EQ(picture->ItemControllers()->size(), 5u);
  for (const ItemTriple& t : *picture->ItemControllers()) {
    EXPECT_TRUE(t.Model->InputMouseOnColliderSystem) << t.View->Name();
    EXPECT_EQ(t.View->GetTransform().Position(), t.Model->StartPosition) << t.View->Name();
    EXPECT_EQ(t.View->SpriteRenderer()->SortingLayerID(), LayerId("ZoneCell"));
  }
  EXPECT_EQ(picture->PartsCount(), 5);
  EXPECT_FALSE(picture->IsVictory());
  Step();
  EXPECT_TRUE(picture->GetGameObject().ActiveSelf());
  EXPECT_FALSE(picture->Root()->AnimationRoot()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(picture->Root()->GameRoot()->GetGameObject().ActiveSelf());
}

// A picture destroyed before its frame of waiting is over is never shown, and nothing fails.
TEST_F(PictureBuild, APictureDestroyedWhileBuildingStaysGone) {
  Build("ThreeParts", [](engine::GameObject&) {});
  world.Destroy(&picture->GetGameObject());
  Step(3);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_FALSE(world.FindObjectOfType<SlicedObject>(true));
}

// Without its root component a picture says so, and finds its three roots by their names.
TEST_F(PictureBuild, AMissingRootComponentIsLoggedAndReplaced) {
  Build("ThreeParts", [this](engine::GameObject& copy) {
    copy.GetTransform().Find("AnimationRoot")->GetGameObject().SetActive(true);
    world.Destroy(copy.GetComponent<GameModes::Sliced::Core::SlicedObjectRoot>());
  });
  EXPECT_EQ(log.Count("No exist root on ThreeParts(Clone)"), 1);
  auto* root = picture->GetComponent<GameModes::Sliced::Core::SlicedObjectRoot>();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->EffectRoot()->Name(), "EffectRoot");
  EXPECT_FALSE(root->AnimationRoot()->GetGameObject().ActiveSelf());
}

// The views an enable condition will show, and every renderer below them, are drawn on "GameCell".
TEST_F(PictureBuild, ViewsOfEnableConditionsGoOnTheGameLayer) {
  Build("ThreeParts", [](engine::GameObject& copy) {
    auto* sliced = copy.GetComponent<SlicedObject>();
    auto condition = std::make_shared<SlicedEnableConditions>();
    condition->ViewsToEnable.emplace_back(copy.GetTransform().Find("Mask")->GetComponent<ItemView>());
    auto* below = engine::GameObject::Create("glow", *copy.GetTransform().Find("Mask"));
    engine::GameObject::Create("rim", below->GetTransform())->AddComponent<engine::SpriteRenderer>();
    sliced->_enableConditions.push_back(condition);
  });
  auto* mask = picture->GetTransform().Find("Mask");
  EXPECT_EQ(mask->GetComponent<engine::SpriteRenderer>()->SortingLayerID(), LayerId("GameCell"));
  EXPECT_EQ(mask->Find("glow/rim")->GetComponent<engine::SpriteRenderer>()->SortingLayerID(), LayerId("GameCell"));
  EXPECT_EQ(picture->SortingLayerSystem()->GameLayerId(), LayerId("GameCell"));
}

}  // namespace
}  // namespace gametest
