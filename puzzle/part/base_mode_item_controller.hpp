#pragma once
// The controller of a part in magnet mode: a released part either snaps onto a place (its own, a free
// shared cell of its group, or a drop zone) or flies back to its zone. Which test judges it is chosen
// at release: an unlimited group first, then a common group, then the drop zones of additional-points
// parts, else its own place. A part snapped onto a place or a shared cell is locked at once.

#include <memory>
#include <optional>

#include "engine/core/math/vector3.hpp"
#include "engine/tween/tween.hpp"
#include "puzzle/part/item_controller.hpp"

namespace GameModes::Sliced::Core {
class AdditionalPointsSortingOrderSystem;
class AvailablePositionsSystem;
class CommonItemsSystem;
class UnlimitedCommonItemsSystem;
}  // namespace GameModes::Sliced::Core

namespace GameModes::BaseMode {

class BaseModeItemController : public Sliced::Core::ItemController {
 public:
  enum class SystemType { UnlimitedCommonSystem = 0, CommonSystem = 1, Default = 2, Additional = 3 };

  BaseModeItemController(engine::Handle<Sliced::Core::ItemView> view, std::shared_ptr<Sliced::Core::ItemModel> model,
                         std::shared_ptr<Sliced::Core::CommonItemsSystem> commonItemsSystem,
                         std::shared_ptr<Sliced::Core::UnlimitedCommonItemsSystem> unlimitedCommonItemsSystem,
                         std::shared_ptr<Sliced::Core::AvailablePositionsSystem> availablePositionsSystem,
                         std::shared_ptr<Sliced::Core::AvailablePositionsSystem> unlimitedAvailablePositionsSystem,
                         std::shared_ptr<Sliced::Core::AdditionalPointsSortingOrderSystem> additionalPointsSortingOrderSystem);

  // Picks the part up (see the source for what a pick-up takes over and what it refuses).
  void OnMouseDownLogic() override;
  void OnMouseDragLogic() override;
  void OnMouseUpLogic() override;

  SystemType GetSystem() const;
  void ProcessSystems();
  // Local position to the model's place, scale to its complete scale, 0.15 s; then the arrival step.
  void PlaceView();
  void PlaceViewToDifferentView(engine::Vector3 localPosition);
  void PlaceViewToDifferentViewWorld(engine::Vector3 worldPosition);
  // World position to the model's zone position, scale to its zone scale, 0.25 s; then the return step.
  void ReturnViewToZone();

  // Between an accepted touch-down and its release.
  bool IsHeld() const { return _isHeld; }
  // A move onto a place or into a zone is running.
  bool IsPlacing() const { return _placeMove.IsActive(); }
  bool RefusesPickUp() const override { return IsPlacing(); }
  // The flight back to the zone is running.
  bool IsReturning() const { return _returnMove.IsActive(); }

  std::shared_ptr<Sliced::Core::CommonItemsSystem> CommonItemsSystem;
  std::shared_ptr<Sliced::Core::AvailablePositionsSystem> AvailablePositionsSystem;
  std::shared_ptr<Sliced::Core::UnlimitedCommonItemsSystem> UnlimitedCommonItemsSystem;
  std::shared_ptr<Sliced::Core::AvailablePositionsSystem> UnlimitedAvailablePositionsSystem;
  std::shared_ptr<Sliced::Core::AdditionalPointsSortingOrderSystem> AdditionalPointsSortingOrderSystem;

 protected:
  // The shared part of every accepted touch-down, after the checks.
  void PickUp();

 private:
  void ProcessUnlimitedSystem();
  void ProcessCommonSystem();
  void ProcessDefaultSystem();
  void ProcessAdditionalSystem();
  void StartPlaceMove(std::optional<engine::Vector3> localPosition, std::optional<engine::Vector3> worldPosition);
  void Arrive();
  void ReturnStep();
  void PlacedFeedback();

  bool _isHeld = false;
  engine::Tween _placeMove;
  engine::Tween _returnMove;
};

}  // namespace GameModes::BaseMode
