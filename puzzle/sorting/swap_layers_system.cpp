/*
 * Handles a part landing on a cell in groups that swap layers. CheckLayersSwap filters by the
 * group's flag; SwitchSortingOrders looks up whose cell it is, runs the two exchange commands and
 * then strikes both parts from the member list. Init must run first, since without the collected
 * lists no swap takes place. The lists belong to the shared groups, so a struck part is no longer
 * found by other searches of the same group either.
 */
#include "puzzle/sorting/swap_layers_system.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/swap_sorting_orders_command.hpp"
#include "puzzle/commands/swap_sprites_command.hpp"
#include "puzzle/picture/sliced_object_positions.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "puzzle/sorting/sorting_order_common_system.hpp"

namespace GameModes::Sliced::Core {

SwapLayersSystem::SwapLayersSystem(Groups slicedCommonSequences, engine::Handle<SlicedObjectPositions> slicedObjectPositions,
                                   engine::Handle<SlicedObjectRoot> slicedObjectRoot)
    : _slicedCommonSequences(std::move(slicedCommonSequences)),
      _slicedObjectPositions(std::move(slicedObjectPositions)),
      _slicedObjectRoot(std::move(slicedObjectRoot)) {}

void SwapLayersSystem::Init() {
  _availableItemsToSwapLayers.clear();
  // The two-argument shared_ptr shares ownership of the group while pointing at its list, so the
  // list lives as long as its entry here.
  for (const auto& group : _slicedCommonSequences) {
    // The list lives inside the group: editing it edits the group's members.
    if (group && group->SwapLayers) _availableItemsToSwapLayers.emplace_back(group, &group->CommonItems);
  }
}

void SwapLayersSystem::CheckLayersSwap(ItemView* itemView, engine::Vector3 position) {
  if (NeedSwapLayers(itemView)) SwitchSortingOrders(itemView, position);
}

bool SwapLayersSystem::NeedSwapLayers(const ItemView* itemView) const {
  auto group = SortingOrderCommonSystem::GroupOf(_slicedCommonSequences, itemView);
  return group && group->SwapLayers;
}

// Only the landing part has to be in a collected list; the cell's owner may be outside it, and its
// removal below then does nothing.
void SwapLayersSystem::SwitchSortingOrders(ItemView* view, engine::Vector3 endPosition) {
  SlicedObjectPositions* positions = _slicedObjectPositions.Get();
  ItemView* other = positions ? positions->GetPositionData(endPosition) : nullptr;
  if (!other) {
    engine::Log::Warning("No exist view");
    return;
  }
  // A part on its own home cell has nothing to exchange and stays in the group.
  if (other == view) return;
  auto contains = [](const MemberList& list, const ItemView* v) {
    return std::any_of(list.begin(), list.end(), [v](const engine::Handle<ItemView>& h) { return h.Raw() == v; });
  };
  auto list = std::find_if(_availableItemsToSwapLayers.begin(), _availableItemsToSwapLayers.end(),
                           [&](const std::shared_ptr<MemberList>& l) { return contains(*l, view); });
  if (list == _availableItemsToSwapLayers.end()) return;
  using ::Core::CommandPattern::CommandManager;
  CommandManager::Run(std::make_shared<Commands::SwapSortingOrdersCommand>(engine::Handle<ItemView>(view),
                                                                           engine::Handle<ItemView>(other)));
  CommandManager::Run(std::make_shared<Commands::SwapSpritesCommand>(engine::Handle<ItemView>(view),
                                                                     engine::Handle<ItemView>(other), _slicedObjectRoot));
  MemberList& members = **list;
  // The place is searched afresh for each part, because an erase shifts the later members. From
  // four members, a swap between the first and third leaves the second and fourth.
  for (const ItemView* leaving : {static_cast<const ItemView*>(view), static_cast<const ItemView*>(other)}) {
    auto at = std::find_if(members.begin(), members.end(),
                           [leaving](const engine::Handle<ItemView>& h) { return h.Raw() == leaving; });
    if (at != members.end()) members.erase(at);
  }
}

}  // namespace GameModes::Sliced::Core
