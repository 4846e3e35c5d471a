// Picture data and mode tuning: the tuning's defaults, the remote choice of mask and shared-cell
// variant, the records' run-time lists and defaults, the positions lookups, and copies of a picture.

#include <gtest/gtest.h>

#include "engine/assets/instantiate.hpp"
#include "puzzle/picture/object_positions.hpp"
#include "puzzle/picture/parts_position_data.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using engine::Vector3;
using GameModes::Sliced::Core::MaskCollection;
using GameModes::Sliced::Core::MaskData;
using GameModes::Sliced::Core::SlicedCommonSequence;
using GameModes::Sliced::Core::VersionedSlicedCommonSequence;

// Exercises the picture's data classes directly, without stepping frames: each test builds small
// objects in code or loads an asset, calls a lookup, and checks what comes back. Results are
// mostly compared by pointer, so a test tells the expected object from an equal-looking one. The
// tests driven by remote settings write the record first and then make the lookup, because the
// lookup reads it to choose. Each table row builds fresh objects, so a choice kept by one row
// cannot leak into the next.
class PictureData : public GameWorldTest {};

TEST_F(PictureData, TuningDefaultsAndTheSkipLevelIndex) {
  SlicedModeData fresh;
  EXPECT_FLOAT_EQ(fresh.DistanceToPlaceCell(), 1.0f);
  EXPECT_FLOAT_EQ(fresh.WorldDistanceToPlaceCell(), 1.2f);
  EXPECT_FLOAT_EQ(fresh.TimeAfterVictoryToHideItem(), 0.6f);
  EXPECT_FLOAT_EQ(fresh.UpScaleTime(), 0.5f);
  EXPECT_FLOAT_EQ(fresh.DownScaleTime(), 0.1f);
  EXPECT_FLOAT_EQ(fresh.TimeToShowMask(), 0.5f);
  EXPECT_FLOAT_EQ(fresh.SpeedOffset(), 10.0f);
  EXPECT_EQ(fresh.DistanceOffset(), (Vector3{0, 0.5f, 0}));
  EXPECT_EQ(fresh.MaskColor().a, 0.0f);
  EXPECT_EQ(fresh.LevelToShowRateUs(), 0);
  // The getter turns the stored number into an index by taking one off: 5 gives 4 and 1 gives 0. A
  // stored 0 gives -1 and is not clamped.
  for (auto [stored, index] : std::vector<std::pair<int, int>>{{5, 4}, {1, 0}, {0, -1}}) {
    fresh._levelToShowSkip = stored;
    EXPECT_EQ(fresh.LevelToShowSkip(), index);
  }
  // The shipped asset reads back as written.
  auto shipped = engine::Resources::Load<SlicedModeData>("Data/SlicedModeData");
  ASSERT_TRUE(shipped);
  EXPECT_EQ(shipped->LevelToShowRateUs(), 3);
  // By the same subtraction, an index of 1 means the asset stores 2.
  EXPECT_EQ(shipped->LevelToShowSkip(), 1);
}

// The mask: the remote index, else index 0, else none; every mask object off after the choice, and
// the choice kept whatever the remote record says later.
TEST_F(PictureData, TheMaskIsChosenOnceByTheRemoteIndex) {
  struct Row {
    int remote;
    std::vector<int> indexes;
    int chosen;  // index into the masks; -1 none
  };
  // Row by row: 3 matches no mask, so index 0 is used; 1 matches directly; 2 is listed twice and
  // the first entry wins; 5 matches nothing and there is no index 0 to fall back on, so the result
  // is null.
  for (const Row& r : std::vector<Row>{{3, {0, 1, 2}, 0}, {1, {0, 1, 2}, 1}, {2, {2, 0, 2}, 0}, {5, {1, 2}, -1}}) {
    RemoteGameSettings(R"("MaskCollectionIndex": )" + std::to_string(r.remote));
    MaskCollection masks;
    std::vector<engine::SpriteRenderer*> renderers;
    for (int index : r.indexes) {
      auto* go = engine::GameObject::Create("mask");
      auto* renderer = go->AddComponent<engine::SpriteRenderer>();
      renderers.push_back(renderer);
      masks._maskData.push_back(MaskData{index, engine::Handle<engine::SpriteRenderer>(renderer)});
    }
    engine::SpriteRenderer* got = masks.GetMask();
    EXPECT_EQ(got, r.chosen < 0 ? nullptr : renderers[r.chosen]) << "remote " << r.remote;
    for (auto* renderer : renderers) EXPECT_FALSE(renderer->GetGameObject().ActiveSelf());
    // Row two shows that the choice is kept: a new lookup with remote 0 would return renderers[0],
    // not renderers[1]. The first row cannot show this, as it already fell back to index 0. A null
    // result is not asked for again.
    RemoteGameSettings(R"("MaskCollectionIndex": 0)");
    if (got) EXPECT_EQ(masks.GetMask(), got) << "kept after the remote record changed";
  }
}

// The mask's colour goes to its view's followers too, and switching it is the mask object's.
TEST_F(PictureData, TheMaskColourReachesItsFollowers) {
  auto* go = engine::GameObject::Create("mask");
  auto* main = go->AddComponent<engine::SpriteRenderer>();
  // The follower is made a child of the mask's object before the view's Init, so it is already in
  // place when the view is set up.
  auto* follower = engine::GameObject::Create("edge", go->GetTransform())->AddComponent<engine::SpriteRenderer>();
  auto* view = go->AddComponent<ItemView>();
  view->Init();
  MaskCollection masks;
  // Index 0 is also the fallback, so this mask is chosen whatever the remote index is, and the
  // test need not set one.
  masks.AddBaseMask(main, 0);
  const engine::Color colour{0.1f, 0.2f, 0.3f, 0.4f};
  masks.SetColor(colour);
  EXPECT_EQ(main->GetColor().b, 0.3f);
  EXPECT_EQ(follower->GetColor().a, 0.4f);
  EXPECT_EQ(masks.GetMaskItemView(), view);
  masks.ActivateMask(true);
  EXPECT_TRUE(go->ActiveSelf());
}

// The shared-cell variant: the remote index, else variant 0, else no groups at all.
TEST_F(PictureData, TheSharedCellVariantIsChosenByTheRemoteIndex) {
  struct Row {
    int remote;
    std::vector<int> variants;
    // Holds the variant's own Index, not its position in the list as in the mask table.
    int chosen;  // -1: none
  };
  // The third row separates number from position: remote 4 is absent, so variant 0 is taken
  // although it stands second. In the second row neither 2 nor 0 exists, so no groups come back.
  for (const Row& r : std::vector<Row>{{2, {0, 2}, 2}, {2, {1, 3}, -1}, {4, {1, 0}, 0}, {0, {}, -1}}) {
    RemoteGameSettings(R"("CommonItemsCollectionIndex": )" + std::to_string(r.remote));
    auto* go = engine::GameObject::Create("picture");
    auto* picture = go->AddComponent<SlicedObject>();
    std::vector<std::shared_ptr<SlicedCommonSequence>> groupOf;
    for (int index : r.variants) {
      auto variant = std::make_shared<VersionedSlicedCommonSequence>();
      variant->Index = index;
      variant->SlicedCommonSequences.push_back(std::make_shared<SlicedCommonSequence>());
      // Keeps the same shared pointer the variant holds, so the check below can prove which
      // variant the group came from.
      groupOf.push_back(variant->SlicedCommonSequences[0]);
      picture->_commonItemsVersioned.push_back(variant);
    }
    auto groups = picture->GetVersionedCommonItems();
    if (r.chosen < 0) {
      EXPECT_TRUE(groups.empty()) << "remote " << r.remote;
      continue;
    }
    // Turns the variant number into its position in groupOf: for {1, 0} with 0 chosen, at is 1.
    // Rows that reach this line list their chosen variant, so the search cannot run off the end.
    int at = static_cast<int>(std::find(r.variants.begin(), r.variants.end(), r.chosen) - r.variants.begin());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], groupOf[at]) << "remote " << r.remote;
  }
}

TEST_F(PictureData, RecordsStartWithTheirDefaultsAndTheirOrderLists) {
  GameModes::Sliced::Core::PartsPositionData fresh;
  EXPECT_FLOAT_EQ(fresh.CompleteScale, 1.0f);
  EXPECT_FLOAT_EQ(fresh.ZoneScale, 0.8f);
  EXPECT_FLOAT_EQ(fresh.MovingScale, 1.0f);

  SlicedCommonSequence group;
  // The orders are deliberately unsorted: getting 5, 3, 8 back shows that Init keeps the members'
  // order and does not sort.
  for (int order : {5, 3, 8}) {
    auto* go = engine::GameObject::Create("member");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSortingOrder(order);
    auto* view = go->AddComponent<ItemView>();
    // The view's Init is not called here, so its renderer is set by hand for the group to read the
    // sorting order from.
    view->_spriteRenderer = engine::Handle<engine::SpriteRenderer>(r);
    group.CommonItems.emplace_back(view);
  }
  group.Init();
  EXPECT_EQ(group.availableSortingOrders, (std::vector<int>{5, 3, 8}));
  EXPECT_EQ(group.cachedSortingOrders, group.availableSortingOrders);
  // Taking an order from the available list must leave the cached one at three entries; if both
  // shared storage, it would shrink to two.
  group.availableSortingOrders.erase(group.availableSortingOrders.begin());
  EXPECT_EQ(group.cachedSortingOrders.size(), 3u) << "a separate copy";
}

TEST_F(PictureData, PositionsAreFoundByViewAndByPlace) {
  auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/ThreeParts");
  ASSERT_TRUE(prefab);
  auto* picture = prefab->GetComponent<SlicedObject>();
  auto* positions = picture->_slicedObjectPositions.Get();
  ItemView* plankB = picture->_parts[2]->View.Get();
  ASSERT_TRUE(positions->GetPositionData(plankB));
  EXPECT_EQ(positions->GetPositionData(plankB)->CompletePosition, (Vector3{0, 2.1f, 0}));
  // An offset of 0.000005 still finds the part, while 0.01 on the next line does not, so a lookup
  // by place needs a nearly exact position.
  EXPECT_EQ(positions->GetPositionData(Vector3{0, 2.1f + 5e-6f, 0}), plankB) << "within the vector tolerance";
  EXPECT_EQ(positions->GetPositionData(Vector3{0, 2.11f, 0}), nullptr);
  // The cast selects the overload that takes a view; a null view yields null.
  EXPECT_EQ(positions->GetPositionData(static_cast<const ItemView*>(nullptr)), nullptr);
  EXPECT_EQ(positions->GameRoot()->Name(), "GameRoot");
}

// A copy of a picture has group and record objects of its own, holding the copy's own parts; the
// template keeps its own.
TEST_F(PictureData, ACopyOfAPictureOwnsItsGroups) {
  auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/ThreeParts");
  ASSERT_TRUE(prefab);
  auto* templ = prefab->GetComponent<SlicedObject>();
  auto* copy = engine::Instantiate(*prefab)->GetComponent<SlicedObject>();
  auto& templGroup = templ->_commonItemsVersioned[0]->SlicedCommonSequences[0];
  auto& copyGroup = copy->_commonItemsVersioned[0]->SlicedCommonSequences[0];
  EXPECT_NE(templGroup, copyGroup);
  EXPECT_TRUE(copyGroup->HighestLayerMechanism);
  ASSERT_EQ(copyGroup->CommonItems.size(), 2u);
  // The copy's group must point at the copy's own second part. A handle still aimed at the
  // template would make a group act on parts outside its own picture.
  EXPECT_EQ(copyGroup->CommonItems[0].Get(), copy->_parts[1]->View.Get());
  EXPECT_NE(copyGroup->CommonItems[0].Get(), templGroup->CommonItems[0].Get());
  // Emptying one list and counting the other shows that the lists are separate, beyond the group
  // pointers being different.
  copyGroup->CommonItems.clear();
  EXPECT_EQ(templGroup->CommonItems.size(), 2u);
}

TEST_F(PictureData, StartPositionsNeedASetOfTheRightSize) {
  auto* go = engine::GameObject::Create("positions");
  auto* positions = go->AddComponent<GameModes::Sliced::Core::ObjectPositions>();
  for (int n : {1, 2}) {
    GameModes::Sliced::Core::AvailablePositions set;
    for (int i = 0; i < n; ++i) {
      auto* t = engine::GameObject::Create("at", go->GetTransform());
      // x records the set's size and y the place within it, so the expected {2, 0} and {2, 1} show
      // both that the two-place set was picked and that its order was kept.
      t->GetTransform().SetPosition({float(n), float(i), 0});
      set.Positions.emplace_back(&t->GetTransform());
    }
    positions->_availablePositions.push_back(set);
  }
  EXPECT_EQ(positions->GetStartPositions(2), (std::vector<Vector3>{{2, 0, 0}, {2, 1, 0}}));
  EXPECT_TRUE(positions->GetStartPositions(3).empty());
  // A count of exactly one also shows that the successful lookup for two parts logged nothing.
  EXPECT_EQ(log.Count("Too many parts count"), 1);
}

}  // namespace
}  // namespace gametest
