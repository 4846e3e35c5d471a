// Shared target cells: the cells each grouped part may still take, the placement test of the common
// and the unlimited groups, and the lists the picture's systems share.

#include <gtest/gtest.h>

#include "puzzle/placement/common_items_system.hpp"
#include "puzzle/sorting/sorting_order_common_system.hpp"
#include "puzzle/sorting/swap_layers_system.hpp"
#include "puzzle/placement/unlimited_common_items_system.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/placement/check_distance_system.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using engine::Vector3;
using GameModes::Sliced::Core::AvailablePositionsSystem;
using GameModes::Sliced::Core::SlicedCommonSequence;

using Cells = std::vector<Vector3>;

class SharedCells : public PictureTest {
 protected:
  Cells CellsOf(AvailablePositionsSystem& system, const std::string& part) {
    auto cells = system.GetAvailablePositions(&View(part));
    return cells ? *cells : Cells{};
  }
  void Place(const std::string& part, Vector3 at) {
    Pick(part);
    Step(20);
    DropAt(part, at);
    Step(20);
  }
  const Vector3 homeL{-0.6f, 1.2f, 0}, homeR{0.6f, 1.2f, 0}, homeBirdA{-0.8f, 2.6f, 0}, homeBirdB{0.8f, 2.6f, 0};
};

TEST_F(SharedCells, EachGroupedPartMayTakeItsOwnHomeFirstThenTheOthers) {
  ASSERT_TRUE(Load("SharedCells"));
  auto& common = *picture->AvailablePositionsSystem();
  EXPECT_EQ(CellsOf(common, "windowL"), (Cells{homeL, homeR}));
  EXPECT_EQ(CellsOf(common, "windowR"), (Cells{homeR, homeL}));
  EXPECT_EQ(CellsOf(common, "house"), (Cells{{0, 1.0f, 0}}));
  auto& unlimited = *picture->UnlimitedAvailablePositionsSystem();
  EXPECT_EQ(CellsOf(unlimited, "birdB"), (Cells{homeBirdB, homeBirdA}));
  EXPECT_EQ(common.GetOrderByDefaultCompletePosition(homeR), 6);
  EXPECT_TRUE(picture->CommonItemsSystem()->Exist(&View("windowL")));
  EXPECT_FALSE(picture->CommonItemsSystem()->Exist(&View("house")));
}

// Equal distances go to the part's own home; a cell at the reach is out of it (a ten-thousandth
// beyond: a finger lands within a float step of its point, either side).
TEST_F(SharedCells, TiesGoHomeAndTheReachIsStrict) {
  ASSERT_TRUE(Load("SharedCells"));
  Place("windowL", {0, 1.2f, -0.4f});
  EXPECT_TRUE(Model("windowL").IsCompleted.Value());
  EXPECT_NEAR(LocalOf("windowL").x, homeL.x, 1e-5f);

  Place("windowR", {homeR.x + 1.0001f, homeR.y, -0.6f});
  EXPECT_FALSE(Model("windowR").IsCompleted.Value());
}

// A taken cell is gone for every member: the hint of the others moves on to their next free cell, and
// a release on the taken cell sends the part back.
TEST_F(SharedCells, ATakenCellIsGoneForTheWholeGroup) {
  ASSERT_TRUE(Load("SharedCells"));
  Place("windowL", homeR + Vector3{0, 0.1f, -0.4f});
  ASSERT_TRUE(Model("windowL").IsCompleted.Value());
  EXPECT_NEAR(LocalOf("windowL").x, homeR.x, 1e-5f);
  auto& common = *picture->AvailablePositionsSystem();
  EXPECT_EQ(CellsOf(common, "windowR"), (Cells{homeL}));
  EXPECT_EQ(common.GetAvailablePosition(&View("windowR")), std::optional<Vector3>(homeL));

  Place("windowR", homeR + Vector3{0, 0, -0.6f});
  EXPECT_FALSE(Model("windowR").IsCompleted.Value());
  Place("windowR", homeL + Vector3{0.2f, 0, -0.6f});
  EXPECT_TRUE(Model("windowR").IsCompleted.Value());
  EXPECT_NEAR(LocalOf("windowR").x, homeL.x, 1e-5f);
}

// In an unlimited group several parts may land on the same cell, one after the other.
TEST_F(SharedCells, UnlimitedCellsAreNeverUsedUp) {
  ASSERT_TRUE(Load("SharedCells"));
  Place("birdA", homeBirdB + Vector3{0.1f, 0, -0.8f});
  Place("birdB", homeBirdB + Vector3{-0.1f, 0, -0.9f});
  for (const char* bird : {"birdA", "birdB"}) {
    EXPECT_TRUE(Model(bird).IsCompleted.Value()) << bird;
    EXPECT_NEAR(LocalOf(bird).x, homeBirdB.x, 1e-5f) << bird;
    EXPECT_NEAR(LocalOf(bird).y, homeBirdB.y, 1e-5f) << bird;
  }
}

// The systems are built over one list of parts and one set of group objects, so what one of them
// changes the others see: the triple list is the picture's own, the swap system edits the group's own
// member list, and a record's cell list is shared by its copies.
TEST_F(SharedCells, ThePicturesSystemsShareTheirListsAndGroups) {
  ASSERT_TRUE(Load("SharedCells"));
  auto& common = *picture->AvailablePositionsSystem();
  EXPECT_EQ(common.Controllers().get(), picture->ItemControllers().get());
  EXPECT_EQ(picture->UnlimitedAvailablePositionsSystem()->Controllers().get(), picture->ItemControllers().get());

  const std::shared_ptr<SlicedCommonSequence> group = picture->_commonItemsVersioned[0]->SlicedCommonSequences[0];
  auto& items = *picture->CommonItemsSystem();
  ASSERT_EQ(items.SlicedCommonSequences().size(), 1u);
  EXPECT_EQ(items.SlicedCommonSequences()[0], group);
  EXPECT_EQ(items.SortingOrders().SlicedCommonSequences()[0], group);
  EXPECT_EQ(common.SlicedCommonSequences()[0], group);
  ASSERT_EQ(items.SwapLayers().AvailableItemsToSwapLayers().size(), 1u);
  EXPECT_EQ(items.SwapLayers().AvailableItemsToSwapLayers()[0].get(), &group->CommonItems);

  auto copy = common.ItemViewPositions()[1];
  EXPECT_EQ(copy.AvailablePositionsToPlace, common.ItemViewPositions()[1].AvailablePositionsToPlace);

  // A swap takes both windows out of the group that every system looks at.
  Place("windowL", homeR + Vector3{0, 0, -0.4f});
  EXPECT_TRUE(group->CommonItems.empty());
  EXPECT_FALSE(items.SwapLayers().NeedSwapLayers(&View("windowR")));
  EXPECT_FALSE(GameModes::Sliced::Core::SortingOrderCommonSystem::GroupOf(items.SortingOrders().SlicedCommonSequences(),
                                                                         &View("windowR")));
}

// The positions system on its own, over parts made in code: entries, removals, returns and its
// error answers.
class PositionsSystem : public GameWorldTest {
 protected:
  ItemTriple Part(const char* name, Vector3 home, int order) {
    auto* go = engine::GameObject::Create(name);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSortingOrder(order);
    auto* view = go->AddComponent<ItemView>();
    view->_spriteRenderer = engine::Handle<engine::SpriteRenderer>(r);
    auto model = std::make_shared<ItemModel>(Vector3{}, home, nullptr, nullptr, nullptr, 1.0f, 0.8f, 1.0f, nullptr,
                                             nullptr, nullptr);
    return ItemTriple{model, engine::Handle<ItemView>(view), nullptr};
  }
};

TEST_F(PositionsSystem, RemovalsReturnsAndErrors) {
  auto parts = std::make_shared<GameModes::Sliced::Core::ItemControllersList>();
  const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{2, 0, 0};
  parts->push_back(Part("a", a, 1));
  parts->push_back(Part("b", b, 2));
  parts->push_back(Part("c", c, 3));
  auto group = std::make_shared<SlicedCommonSequence>();
  group->CommonItems = {(*parts)[0].View, (*parts)[1].View};
  AvailablePositionsSystem system(parts, {group});
  system.Init();
  ItemView* va = (*parts)[0].View.Get();
  ItemView* vb = (*parts)[1].View.Get();
  ItemView* vc = (*parts)[2].View.Get();

  system.RemovePosition(va, b);
  EXPECT_FALSE(system.GetAvailablePositions(vb) == nullptr);
  EXPECT_EQ(*system.GetAvailablePositions(vb), (Cells{a}));
  // An emptied list still answers, with the zero vector.
  system.RemovePosition(vc, a);
  EXPECT_EQ(system.GetAvailablePosition(vb), std::optional<Vector3>(Vector3{}));

  // A returned part gets a fresh entry from its group as at start, behind the one it still has.
  system.ReturnPosition(vb);
  EXPECT_EQ(*system.GetAvailablePositions(vb), Cells{});
  EXPECT_EQ(system.ItemViewPositions().back().AvailablePositionsToPlace->size(), 2u);
  system.RemovePosition(vb, Vector3{9, 9, 9});
  EXPECT_EQ(*system.GetAvailablePositions(vb), (Cells{b, a}));

  // Start orders by home, within the vector tolerance; no such home: -1 with the error line.
  EXPECT_EQ(system.GetOrderByDefaultCompletePosition({1.000001f, 0, 0}), 2);
  EXPECT_EQ(system.GetOrderByDefaultCompletePosition({5, 0, 0}), -1);
  EXPECT_TRUE(log.Contains("No exist availablePosition for (5.00, 0.00, 0.00)"));
  // A part without entry: nothing, and its name in the error.
  EXPECT_FALSE(system.GetAvailablePosition(va).has_value());
  EXPECT_FALSE(system.GetAvailablePositions(va));
  EXPECT_EQ(log.Count("No exist availablePosition for a"), 2);
}

// A release with no cell in reach changes nothing but the part's order, which goes back to its start.
TEST_F(SharedCells, AFailedPlacementLeavesTheChosenCellAsItWas) {
  ASSERT_TRUE(Load("SharedCells"));
  auto& items = *picture->CommonItemsSystem();
  Place("windowL", homeL + Vector3{0.1f, 0, -0.4f});
  auto chosen = items.CurrentCheckDistanceSystem();
  ASSERT_TRUE(chosen);
  View("windowR").SetSortingOrder(40);
  Vector3 position{7, 7, 7};
  EXPECT_FALSE(items.CanPlace(&View("windowR"), position));
  EXPECT_EQ(position, Vector3{});
  EXPECT_EQ(items.CurrentCheckDistanceSystem(), chosen);
  EXPECT_EQ(OrderOf("windowR"), 6);
  EXPECT_TRUE(items.Exist(&View("windowR")));
}

}  // namespace
}  // namespace gametest
