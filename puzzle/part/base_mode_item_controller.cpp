/*
 * Carries a part through one touch: PickUp marks it held, and the release goes through
 * ProcessSystems to one of four judges, which starts either a 0.15 s move onto a place or a 0.25 s
 * flight home. Both moves end later in tween callbacks, Arrive and ReturnStep, which set the
 * sorting order and depth. A part that locks is disposed at release but becomes completed in
 * Arrive, so the controller has to stay alive until the move ends. _isHeld and the two stored
 * tweens are the state that decides which touches count.
 */
#include "puzzle/part/base_mode_item_controller.hpp"

#include <utility>

#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "puzzle/placement/common_items_system.hpp"
#include "puzzle/placement/unlimited_common_items_system.hpp"
#include "puzzle/sorting/additional_points_sorting_order_system.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/placement/check_distance_system.hpp"
#include "puzzle/placement/check_inside_bounds_system.hpp"
#include "puzzle/placement/movement_system.hpp"
#include "puzzle/part/object_scale_system.hpp"
#include "puzzle/sorting/sorting_layer_system.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/sound/sound_manager.hpp"

namespace GameModes::BaseMode {

using namespace GameModes::Sliced::Core;

// The two AvailablePositionsSystem arguments have the same type, so swapping them still compiles:
// the first goes with the common group, the second with the unlimited one. A picture without some
// of these systems passes null, and their uses are guarded.
BaseModeItemController::BaseModeItemController(
    engine::Handle<ItemView> view, std::shared_ptr<ItemModel> model,
    std::shared_ptr<Sliced::Core::CommonItemsSystem> commonItemsSystem,
    std::shared_ptr<Sliced::Core::UnlimitedCommonItemsSystem> unlimitedCommonItemsSystem,
    std::shared_ptr<Sliced::Core::AvailablePositionsSystem> availablePositionsSystem,
    std::shared_ptr<Sliced::Core::AvailablePositionsSystem> unlimitedAvailablePositionsSystem,
    std::shared_ptr<Sliced::Core::AdditionalPointsSortingOrderSystem> additionalPointsSortingOrderSystem)
    : ItemController(std::move(view), std::move(model)),
      CommonItemsSystem(std::move(commonItemsSystem)),
      AvailablePositionsSystem(std::move(availablePositionsSystem)),
      UnlimitedCommonItemsSystem(std::move(unlimitedCommonItemsSystem)),
      UnlimitedAvailablePositionsSystem(std::move(unlimitedAvailablePositionsSystem)),
      AdditionalPointsSortingOrderSystem(std::move(additionalPointsSortingOrderSystem)) {}

// A part on its way onto a place or into a zone cannot be picked up: the touch is refused whole (its
// drags and its release do nothing), so the part arrives and completes while nobody holds it. A part
// on its way back to its zone (or still bouncing in) is taken over: the running moves and scales of
// its transform stop where they are, and their endings (the return's layer and depth reset) are
// dropped.
void BaseModeItemController::OnMouseDownLogic() {
  if (IsPlacing()) return;
  PickUp();
}

// Calls the base class's touch-down by its qualified name, because an unqualified call would land
// in the override that called PickUp. With no view left, the method returns before _isHeld is set,
// so the drags and the release that follow are ignored too.
void BaseModeItemController::PickUp() {
  ItemView* view = View.Get();
  if (!view) return;
  // Has to come before the base touch-down, which starts the held scale: killing afterwards would
  // stop that new scale as well.
  engine::Tweens::Kill(&view->GetTransform());
  _returnMove = {};
  _isHeld = true;
  ItemController::OnMouseDownLogic();
  if (CommonItemsSystem) CommonItemsSystem->OnMouseDown(view);
  if (UnlimitedCommonItemsSystem) UnlimitedCommonItemsSystem->OnMouseDown(view);
  if (AdditionalPointsSortingOrderSystem) AdditionalPointsSortingOrderSystem->OnMouseDown(view);
  if (Model->SortingLayerSystem) Model->SortingLayerSystem->SetMovingOrder();
}

void BaseModeItemController::OnMouseDragLogic() {
  // PickUp is where the flag is set, so a refused touch-down stays refused for the rest of the
  // touch.
  if (!_isHeld) return;
  ItemController::OnMouseDragLogic();
  if (Model->SortingLayerSystem) Model->SortingLayerSystem->SetMovingOrder();
}

void BaseModeItemController::OnMouseUpLogic() {
  if (!_isHeld) return;
  // Cleared before the part is judged, so a second release without a new pick-up does nothing.
  // Without a movement system the part is not judged, since placing and returning are both moves.
  _isHeld = false;
  if (Model->MovementSystem) ProcessSystems();
}

// The first system that knows the view wins: a part listed in both an unlimited and a common group
// is judged as unlimited. A null system is passed over, so the judge that runs for a group or a
// zone can use its system without testing it again.
BaseModeItemController::SystemType BaseModeItemController::GetSystem() const {
  const ItemView* view = View.Get();
  if (UnlimitedCommonItemsSystem && UnlimitedCommonItemsSystem->Exist(view)) return SystemType::UnlimitedCommonSystem;
  if (CommonItemsSystem && CommonItemsSystem->Exist(view)) return SystemType::CommonSystem;
  if (AdditionalPointsSortingOrderSystem && AdditionalPointsSortingOrderSystem->Exist(view)) return SystemType::Additional;
  return SystemType::Default;
}

void BaseModeItemController::ProcessSystems() {
  switch (GetSystem()) {
    case SystemType::UnlimitedCommonSystem: ProcessUnlimitedSystem(); break;
    case SystemType::CommonSystem: ProcessCommonSystem(); break;
    case SystemType::Default: ProcessDefaultSystem(); break;
    case SystemType::Additional: ProcessAdditionalSystem(); break;
  }
}

void BaseModeItemController::PlacedFeedback() {
  Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
  if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundPutPuzzle();
}

void BaseModeItemController::ProcessUnlimitedSystem() {
  engine::Vector3 cell;
  // CanPlace fills the cell when it succeeds. The cell is in the parent's local space, which is
  // why it goes to the local move.
  if (!UnlimitedCommonItemsSystem->CanPlace(View.Get(), cell)) {
    ReturnViewToZone();
    return;
  }
  PlacedFeedback();
  PlaceViewToDifferentView(cell);
  // The cell is reported at release and not from Arrive, 0.15 s before the part gets there.
  if (UnlimitedAvailablePositionsSystem) UnlimitedAvailablePositionsSystem->RemovePosition(View.Get(), cell);
  // Takes away the input while the part is still flying. The move belongs to the tween and runs
  // on, so completion still follows.
  Dispose();
}

void BaseModeItemController::ProcessCommonSystem() {
  engine::Vector3 cell;
  if (!CommonItemsSystem->CanPlace(View.Get(), cell)) {
    ReturnViewToZone();
    return;
  }
  PlacedFeedback();
  PlaceViewToDifferentView(cell);
  if (AvailablePositionsSystem) AvailablePositionsSystem->RemovePosition(View.Get(), cell);
  Dispose();
}

// A successful check may leave the position empty, which means the part's own EndPosition; a
// filled one names another place. A model without a distance check sends the part home.
void BaseModeItemController::ProcessDefaultSystem() {
  std::optional<engine::Vector3> position;
  if (!Model->CheckDistanceSystem || !Model->CheckDistanceSystem->IsEnoughToCompletePart(position)) {
    ReturnViewToZone();
    return;
  }
  PlacedFeedback();
  if (position) {
    PlaceViewToDifferentView(*position);
  } else {
    PlaceView();
  }
  Dispose();
}

void BaseModeItemController::ProcessAdditionalSystem() {
  std::optional<engine::Vector3> closest;
  if (!Model->CheckInsideBoundsSystem || !Model->CheckInsideBoundsSystem->IsEnoughToCompletePart(closest)) {
    // The zone system is told first, then the ordinary flight home starts, as for any other
    // rejected part.
    AdditionalPointsSortingOrderSystem->ReturnViewToZone(View.Get());
    ReturnViewToZone();
    return;
  }
  PlacedFeedback();
  if (closest) PlaceViewToDifferentViewWorld(*closest);
  // Stays movable: not disposed.
  AdditionalPointsSortingOrderSystem->PlaceItem(View.Get());
}

void BaseModeItemController::PlaceView() { StartPlaceMove(Model->EndPosition, std::nullopt); }
void BaseModeItemController::PlaceViewToDifferentView(engine::Vector3 localPosition) {
  StartPlaceMove(localPosition, std::nullopt);
}
void BaseModeItemController::PlaceViewToDifferentViewWorld(engine::Vector3 worldPosition) {
  StartPlaceMove(std::nullopt, worldPosition);
}

// Exactly one of the two positions must be given: with the local one empty, the world one is read
// unchecked. The callback holds a weak reference, so a controller destroyed during the move is
// skipped rather than called.
void BaseModeItemController::StartPlaceMove(std::optional<engine::Vector3> localPosition,
                                            std::optional<engine::Vector3> worldPosition) {
  std::weak_ptr<ItemController> weak = weak_from_this();
  auto arrive = [weak] {
    if (auto self = weak.lock()) static_cast<BaseModeItemController&>(*self).Arrive();
  };
  _placeMove = localPosition ? Model->MovementSystem->SetLocalPosition(*localPosition, 0.15f, arrive)
                             : Model->MovementSystem->SetPosition(*worldPosition, 0.15f, arrive);
  if (Model->ScaleSystem) Model->ScaleSystem->SetScale(Model->CompleteScale, 0.15f);
}

void BaseModeItemController::Arrive() {
  // Dropped before the completion notice, so a listener that asks IsPlacing already gets false.
  _placeMove = {};
  Model->IsCompleted = true;
  if (Model->SortingLayerSystem) Model->SortingLayerSystem->SetGameOrder();
  // Depth follows the sorting order, so the order has to be set first: order 12 gives z = -1.2,
  // and a higher order gives a lower z.
  if (ItemView* view = View.Get()) view->SetZPosition(static_cast<float>(view->SortingOrder()) * -0.1f);
}

// Needs a movement system in the model; OnMouseUpLogic checks for it before any judge can call
// this. StartPosition is in world space, hence SetPosition and not SetLocalPosition.
void BaseModeItemController::ReturnViewToZone() {
  std::weak_ptr<ItemController> weak = weak_from_this();
  _returnMove = Model->MovementSystem->SetPosition(Model->StartPosition, 0.25f, [weak] {
    if (auto self = weak.lock()) static_cast<BaseModeItemController&>(*self).ReturnStep();
  });
  if (Model->ScaleSystem) Model->ScaleSystem->SetScale(Model->ZoneScale, 0.25f);
}

void BaseModeItemController::ReturnStep() {
  _returnMove = {};
  if (Model->SortingLayerSystem) Model->SortingLayerSystem->SetZoneOrder();
  if (ItemView* view = View.Get()) view->SetZPosition(static_cast<float>(view->SortingOrder()) * -0.1f);
}

}  // namespace GameModes::BaseMode
