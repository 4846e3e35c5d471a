// Sorting orders of grouped parts: the stacking rules while dragging and placing, the layer swap of
// interchangeable parts, closing the gap when a placed flower is taken back, and the order exchange
// command itself.

#include <gtest/gtest.h>

#include "puzzle/commands/swap_sorting_orders_command.hpp"
#include "puzzle/placement/common_items_system.hpp"
#include "puzzle/sorting/sorting_order_common_system.hpp"
#include "puzzle/sorting/swap_layers_system.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using engine::Vector3;
using GameModes::Sliced::Core::SlicedCommonSequence;

class SortingOrders : public PictureTest {
 protected:
  void Place(const std::string& part, Vector3 at) {
    Pick(part);
    Step(20);
    DropAt(part, at);
    Step(20);
  }
  Vector3 Home(const std::string& part) const {
    return picture->_slicedObjectPositions->GetPositionData(&View(part))->CompletePosition;
  }
  std::vector<int> OrdersOf(const std::vector<std::string>& parts) const {
    std::vector<int> out;
    for (const auto& p : parts) out.push_back(OrderOf(p));
    return out;
  }
};

struct Stacking {
  const char* name;
  const char* level;
  // Changes the template before the picture is built (a rule of the group), when given.
  void (*rule)(SlicedObject&);
  // In this order, each part dropped on the home of the second name.
  std::vector<std::pair<std::string, std::string>> placements;
  std::vector<std::string> watched;
  std::vector<int> ordersWhileHeld;     // the order each placed part had while it was held
  std::vector<int> ordersAfter;         // of `watched`
};

class StackingTable : public SortingOrders, public ::testing::WithParamInterface<Stacking> {};

TEST_P(StackingTable, OrdersFollowTheGroupsRule) {
  const Stacking& c = GetParam();
  if (c.rule) {
    auto prefab = SlicedObjectLoader::Load(std::string("Levels/Fixtures/") + c.level);
    ASSERT_TRUE(prefab);
    c.rule(*prefab->GetComponent<SlicedObject>());
  }
  ASSERT_TRUE(Load(c.level));
  std::vector<int> held;
  for (const auto& [part, home] : c.placements) {
    Pick(part);
    held.push_back(OrderOf(part));
    Step(20);
    DropAt(part, Home(home) + Vector3{0.05f, 0.02f, WorldOf(part).z});
    Step(20);
    EXPECT_TRUE(Model(part).IsCompleted.Value()) << part;
  }
  EXPECT_EQ(held, c.ordersWhileHeld);
  EXPECT_EQ(OrdersOf(c.watched), c.ordersAfter);
}

void SetPositionRule(SlicedObject& templ) {
  auto& group = *templ._commonItemsVersioned[0]->SlicedCommonSequences[0];
  group.SwapLayers = false;
  group.SetPositionLayerMechanism = true;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StackingTable,
    ::testing::Values(
        // Highest (planks of orders 5 and 6): the dragged plank takes the lowest free order and keeps
        // it, so the plank placed later lies above.
        Stacking{"HighestBThenA", "ThreeParts", nullptr, {{"plankB", "plankB"}, {"plankA", "plankA"}}, {"plankA", "plankB"},
                 {5, 6}, {6, 5}},
        Stacking{"HighestAThenB", "ThreeParts", nullptr, {{"plankA", "plankA"}, {"plankB", "plankB"}}, {"plankA", "plankB"},
                 {5, 6}, {5, 6}},
        // Lowest (birds of orders 8 and 9): the highest free order, the later bird below.
        Stacking{"LowestAThenB", "SharedCells", nullptr, {{"birdA", "birdA"}, {"birdB", "birdB"}}, {"birdA", "birdB"},
                 {9, 8}, {9, 8}},
        Stacking{"LowestBThenA", "SharedCells", nullptr, {{"birdB", "birdB"}, {"birdA", "birdA"}}, {"birdA", "birdB"},
                 {9, 8}, {8, 9}},
        // Set-position (the windows keep their orders while held): a window placed on the other's home
        // takes the start order of that home's owner.
        Stacking{"SetPosition", "SharedCells", SetPositionRule, {{"windowL", "windowR"}, {"windowR", "windowL"}},
                 {"windowL", "windowR"}, {4, 6}, {6, 4}},
        // Flowers (3, 5, 6; the red one's leaf follows at +1) stack in placement order.
        Stacking{"HighestFlowers", "Garden", nullptr, {{"flowerC", "flowerC"}, {"flowerA", "flowerA"}, {"flowerB", "flowerB"}},
                 {"flowerA", "flowerB", "flowerC"}, {3, 5, 6}, {5, 6, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// A touch on a member whose group has no free order leaves its order alone.
TEST(SortingOrderRules, NoFreeOrderLeavesTheOrder) {
  engine::World world;
  auto* go = engine::GameObject::Create("part");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->SetSortingOrder(7);
  auto* view = go->AddComponent<ItemView>();
  view->_spriteRenderer = engine::Handle<engine::SpriteRenderer>(r);
  auto group = std::make_shared<SlicedCommonSequence>();
  group->CommonItems = {engine::Handle<ItemView>(view)};
  group->HighestLayerMechanism = true;
  GameModes::Sliced::Core::SortingOrderCommonSystem system({group}, nullptr);
  system.Init();
  EXPECT_EQ(group->availableSortingOrders, std::vector<int>{7});
  group->availableSortingOrders.clear();
  system.SetMovingOrder(view);
  EXPECT_EQ(view->SortingOrder(), 7);
  group->availableSortingOrders = {2, 4};
  system.SetMovingOrder(view);
  EXPECT_EQ(view->SortingOrder(), 2);
}

// Three flowers placed at 3, 5, 6; the one at 3 taken back and dropped outside every bed: the two
// above it move down (3 and 5), 6 falls free, and the taken flower has its start order again.
TEST_F(SortingOrders, TakingBackAPlacedFlowerClosesTheGap) {
  ASSERT_TRUE(Load("Garden"));
  Place("flowerC", {-1.2f, 1.5f, -0.6f});
  Place("flowerA", {-0.9f, 1.4f, -0.3f});
  Place("flowerB", {1.1f, 1.5f, -0.5f});
  ASSERT_EQ(OrdersOf({"flowerC", "flowerA", "flowerB"}), (std::vector<int>{3, 5, 6}));
  auto& group = *picture->_additionalPointsOrderGroups[0];
  EXPECT_TRUE(group.availableSortingOrders.empty());

  Pick("flowerC");
  EXPECT_EQ(OrderOf("flowerC"), 3) << "a flower taken back keeps its order while held";
  Step(20);
  DropAt("flowerC", {2.0f, -1.0f, -0.6f});
  Step(20);
  EXPECT_EQ(OrdersOf({"flowerA", "flowerB"}), (std::vector<int>{3, 5}));
  EXPECT_EQ(View("flowerA").AdditionalRenderers()->front()->SortingOrder(), 4) << "the leaf moves with its flower";
  EXPECT_EQ(OrderOf("flowerC"), 6);
  EXPECT_EQ(group.availableSortingOrders, std::vector<int>{6});
  EXPECT_FALSE(Model("flowerC").IsCompleted.Value());
}

// A placed flower taken back and dropped into a bed again keeps its order, and no order leaves the
// free list a second time.
TEST_F(SortingOrders, AFlowerMovedFromBedToBedKeepsItsOrder) {
  ASSERT_TRUE(Load("Garden"));
  Place("flowerA", {-1.0f, 1.5f, -0.3f});
  Place("flowerB", {1.0f, 1.5f, -0.5f});
  auto& group = *picture->_additionalPointsOrderGroups[0];
  ASSERT_EQ(group.availableSortingOrders, std::vector<int>{6});
  Place("flowerA", {1.3f, 1.6f, -0.3f});
  EXPECT_TRUE(Model("flowerA").IsCompleted.Value());
  EXPECT_EQ(OrderOf("flowerA"), 3);
  EXPECT_EQ(group.availableSortingOrders, std::vector<int>{6});
}

// A window dropped on the other window's home exchanges orders with it (the sills keep their own),
// the twins in the end view exchange sprites, and both windows leave the group: the second one
// dropped on the first one's home swaps nothing.
TEST_F(SortingOrders, InterchangeableWindowsSwapLayersOnce) {
  ASSERT_TRUE(Load("SharedCells"));
  auto twinSprite = [&](const char* name) {
    return picture->Root()->AnimationRoot()->Find(name)->GetComponent<engine::SpriteRenderer>()->GetSprite();
  };
  auto dark = twinSprite("windowL"), light = twinSprite("windowR");
  auto sill = [&](const char* part) { return View(part).AdditionalRenderers()->front()->SortingOrder(); };
  Place("windowL", Home("windowR") + Vector3{0, 0, -0.4f});
  EXPECT_EQ(OrderOf("windowL"), 6);
  EXPECT_EQ(OrderOf("windowR"), 4);
  EXPECT_EQ(sill("windowL"), 5);
  EXPECT_EQ(sill("windowR"), 7);
  EXPECT_EQ(twinSprite("windowL"), light);
  EXPECT_EQ(twinSprite("windowR"), dark);
  const std::size_t commandsAfterSwap = commands->Commands().size();

  Place("windowR", Home("windowL") + Vector3{0, 0, -0.6f});
  EXPECT_TRUE(Model("windowR").IsCompleted.Value());
  EXPECT_EQ(OrderOf("windowR"), 4);
  EXPECT_EQ(twinSprite("windowR"), dark);
  EXPECT_EQ(commands->Commands().size(), commandsAfterSwap);
}

// The exchange command runs over the shorter follower list, so level data with unequal counts
// cannot break it; Undo exchanges the main orders back.
TEST(SwapSortingOrdersCommand, ExchangesOrdersOverTheShorterFollowerList) {
  engine::World world;
  auto make = [](int main, std::vector<int> followers) {
    auto* go = engine::GameObject::Create("part");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSortingOrder(main);
    auto* view = go->AddComponent<ItemView>();
    view->_spriteRenderer = engine::Handle<engine::SpriteRenderer>(r);
    for (int order : followers) {
      auto* f = engine::GameObject::Create("follower", go->GetTransform())->AddComponent<engine::SpriteRenderer>();
      f->SetSortingOrder(order);
      view->AdditionalRenderers()->emplace_back(f);
    }
    return view;
  };
  ItemView* first = make(1, {2, 5});
  ItemView* second = make(10, {11});
  GameModes::Sliced::Core::Commands::SwapSortingOrdersCommand command{engine::Handle<ItemView>(first),
                                                                      engine::Handle<ItemView>(second)};
  command.Execute();
  auto orders = [](ItemView* v) {
    std::vector<int> out{v->SortingOrder()};
    for (auto& f : *v->AdditionalRenderers()) out.push_back(f->SortingOrder());
    return out;
  };
  // Main orders through the setter (first: 10, followers 11 and 14; second: 1, follower 2), then the
  // first followers exchanged index by index.
  EXPECT_EQ(orders(first), (std::vector<int>{10, 2, 14}));
  EXPECT_EQ(orders(second), (std::vector<int>{1, 11}));
  command.Undo();
  EXPECT_EQ(first->SortingOrder(), 1);
  EXPECT_EQ(second->SortingOrder(), 10);
}

// A swap towards a cell that is nobody's home is reported and changes nothing.
TEST_F(SortingOrders, ASwapTowardsNobodysHomeIsReported) {
  ASSERT_TRUE(Load("SharedCells"));
  auto& swap = picture->CommonItemsSystem()->SwapLayers();
  swap.SwitchSortingOrders(&View("windowL"), {5, 5, 0});
  EXPECT_EQ(log.Count("No exist view"), 1);
  EXPECT_EQ(OrderOf("windowL"), 4);
  EXPECT_TRUE(swap.NeedSwapLayers(&View("windowL")));
}

}  // namespace
}  // namespace gametest
