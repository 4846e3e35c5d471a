/*
 * Handles a part in the mode without magnet, where a released part is not moved onto its place: it
 * stays where it was dropped or flies back to its zone. OnMouseUpLogic chooses the place to
 * measure against, and SetProgress turns the distance into the completion flag. Nothing here
 * disposes the controller, so a placed part can be picked up and graded again. Layer changes go
 * through the controller's own sorting system, not the model's.
 */
#include "puzzle/part/without_magnet_mode_item_controller.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/part/object_scale_system.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/placement/check_distance_system.hpp"
#include "puzzle/placement/common_items_system.hpp"
#include "puzzle/placement/movement_system.hpp"
#include "puzzle/placement/unlimited_common_items_system.hpp"
#include "puzzle/sorting/additional_points_sorting_order_system.hpp"
#include "puzzle/sorting/sorting_layer_system.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/sound/sound_manager.hpp"

namespace GameModes::WithoutMagnet {

using namespace GameModes::Sliced::Core;

// The two AvailablePositionsSystem arguments share a type, so their order matters: the common
// group's comes first, the unlimited group's second.
WithoutMagnetModeItemController::WithoutMagnetModeItemController(
    engine::Handle<ItemView> view, std::shared_ptr<ItemModel> model, std::shared_ptr<CommonItemsSystem> commonItemsSystem,
    std::shared_ptr<UnlimitedCommonItemsSystem> unlimitedCommonItemsSystem,
    std::shared_ptr<AvailablePositionsSystem> availablePositionsSystem,
    std::shared_ptr<AvailablePositionsSystem> unlimitedAvailablePositionsSystem,
    std::shared_ptr<AdditionalPointsSortingOrderSystem> additionalPointsSortingOrderSystem,
    std::shared_ptr<SortingLayerSystem> sortingLayerSystem)
    : ItemController(std::move(view), std::move(model)),
      _commonItemsSystem(std::move(commonItemsSystem)),
      _availablePositionsSystem(std::move(availablePositionsSystem)),
      _unlimitedCommonItemsSystem(std::move(unlimitedCommonItemsSystem)),
      _unlimitedAvailablePositionsSystem(std::move(unlimitedAvailablePositionsSystem)),
      _additionalPointsSortingOrderSystem(std::move(additionalPointsSortingOrderSystem)),
      _sortingLayerSystem(std::move(sortingLayerSystem)) {}

// A part flying back to its zone (or still bouncing in) is taken over where it is: its running moves
// and scales stop, and the return's layer reset is dropped.
void WithoutMagnetModeItemController::OnMouseDownLogic() {
  ItemView* view = View.Get();
  if (!view) return;
  // Comes before the base touch-down so that the held scale started there is not stopped along
  // with the old tweens.
  engine::Tweens::Kill(&view->GetTransform());
  _returnMove = {};
  _isHeld = true;
  ItemController::OnMouseDownLogic();
  if (_commonItemsSystem) _commonItemsSystem->OnMouseDown(view);
  if (_unlimitedCommonItemsSystem) _unlimitedCommonItemsSystem->OnMouseDown(view);
  if (_additionalPointsSortingOrderSystem) _additionalPointsSortingOrderSystem->OnMouseDown(view);
  if (_sortingLayerSystem) _sortingLayerSystem->SetMovingOrder();
}

void WithoutMagnetModeItemController::OnMouseDragLogic() {
  if (!_isHeld) return;
  ItemController::OnMouseDragLogic();
  if (_sortingLayerSystem) _sortingLayerSystem->SetMovingOrder();
}

void WithoutMagnetModeItemController::OnMouseUpLogic() {
  if (!_isHeld) return;
  _isHeld = false;
  // Without a movement system the release just ends the hold: the part is neither graded nor sent
  // back.
  if (!Model->MovementSystem) return;
  ItemView* view = View.Get();

  if (_commonItemsSystem && _commonItemsSystem->Exist(view)) {
    // A grouped part is graded against the nearest free cell, but takes it only when this release
    // completes it: a cell taken by a part left short of it would stay empty at victory.
    std::shared_ptr<CheckDistanceSystem> cell = _commonItemsSystem->NearestCell(view);
    // No cell to measure against: the part gets the order it woke with for the flight, and the
    // zone order once it lands.
    if (!cell) {
      view->SetDefaultSortingOrder();
      ReturnViewToZone();
      return;
    }
    _distance = cell->GetDistanceToCompletePart();
    // Has to run before the test below, because it sets the completion flag that decides whether
    // the cell is taken.
    SetProgress();
    if (Model->IsCompleted.Value()) {
      engine::Vector3 taken;
      if (_commonItemsSystem->CanPlace(view, taken)) {
        // Remembered for later releases: once the part no longer counts as grouped, it is measured
        // against this cell instead of its own place.
        _takenCell = _commonItemsSystem->CurrentCheckDistanceSystem();
        if (_availablePositionsSystem) _availablePositionsSystem->RemovePosition(view, taken);
      }
    }
    // Plays for a part left short of the cell as well, since that part also stays where it was
    // dropped.
    PlacedFeedback();
    return;
  }

  // Its own place, or the shared cell it took.
  const std::shared_ptr<CheckDistanceSystem>& place = _takenCell ? _takenCell : Model->CheckDistanceSystem;
  // Two limits apply in turn. This check decides whether the part may stay at all;
  // kCompleteDistance in SetProgress then decides whether it is completed. A part can pass the
  // first and miss the second, and then it stays put without being completed.
  if (!place || !place->IsEnoughToCompletePart()) {
    ReturnViewToZone();
    return;
  }
  _distance = place->GetDistanceToCompletePart();
  SetProgress();
  PlacedFeedback();
}

void WithoutMagnetModeItemController::SetProgress() {
  engine::Log::Info(fmt::format("{}", _distance));
  // The comparison is strict, so a distance equal to kCompleteDistance does not complete the part.
  // Both branches assign IsCompleted, so every grading notifies, and a placed part dropped again
  // less exactly loses its completion.
  if (_distance < kCompleteDistance) {
    // Set before the flag, so a listener notified by the flag finds the new progress already
    // stored.
    _progress = 1.0f;
    Model->IsCompleted = true;
  } else {
    _progress = _distance < 1.0f ? 2.0f * _distance : 0.0f;
    Model->IsCompleted = false;
  }
  engine::Log::Info(fmt::format("Progress Element: {}", _progress));
}

void WithoutMagnetModeItemController::PlacedFeedback() {
  Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
  // Without a sound manager the vibration alone marks the drop.
  if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundPutPuzzle();
}

// The flight can outlast the controller, so its ending locks a weak reference and does nothing if
// the controller is gone. The zone order is set on landing, which keeps the part in its current
// layer while it flies.
void WithoutMagnetModeItemController::ReturnViewToZone() {
  std::weak_ptr<ItemController> weak = weak_from_this();
  _returnMove = Model->MovementSystem->SetPosition(Model->StartPosition, 0.25f, [weak] {
    auto self = weak.lock();
    if (!self) return;
    auto& controller = static_cast<WithoutMagnetModeItemController&>(*self);
    if (controller._sortingLayerSystem) controller._sortingLayerSystem->SetZoneOrder();
  });
  if (Model->ScaleSystem) Model->ScaleSystem->SetScale(Model->ZoneScale, 0.25f);
}

}  // namespace GameModes::WithoutMagnet
