/*
 * Wraps the base pick-up: a completed part first loses its completion and is withdrawn from the
 * position and stacking systems, then PickUp runs its usual steps.
 */
#include "puzzle/part/base_mode_with_change_replace_position_item_controller.hpp"

#include "puzzle/sorting/additional_points_sorting_order_system.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/part/item_model.hpp"

namespace GameModes::BaseMode {

void BaseModeWithChangeReplacePositionItemController::OnMouseDownLogic() {
  // A part still travelling into its zone is refused before anything of it changes.
  if (IsPlacing()) return;
  Sliced::Core::ItemView* view = View.Get();
  // Arrive sets this flag, so a part taken from its zone without having been placed has nothing to
  // hand back.
  if (Model->IsCompleted.Value()) {
    Model->IsCompleted = false;
    if (AvailablePositionsSystem) AvailablePositionsSystem->ReturnPosition(view);
    if (AdditionalPointsSortingOrderSystem) AdditionalPointsSortingOrderSystem->ResetFromComplete(view);
    if (UnlimitedAvailablePositionsSystem) UnlimitedAvailablePositionsSystem->ReturnPosition(view);
  }
  PickUp();
}

}  // namespace GameModes::BaseMode
