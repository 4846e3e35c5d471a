#pragma once
// The controller of a part in free placement (the remote magnet flag off): a part released within
// reach of its place (or of a free shared cell of its group) stays exactly where it was dropped and
// counts as placed only when it lies closer than 0.7; a part released beyond reach flies back to its
// zone. Placement never locks the part; its stage locks it when the stage is done. Owned by the
// picture's part list.

#include <memory>

#include "engine/tween/tween.hpp"
#include "puzzle/part/item_controller.hpp"

namespace GameModes::Sliced::Core {
class AdditionalPointsSortingOrderSystem;
class AvailablePositionsSystem;
class CheckDistanceSystem;
class CommonItemsSystem;
class SortingLayerSystem;
class UnlimitedCommonItemsSystem;
}  // namespace GameModes::Sliced::Core

namespace GameModes::WithoutMagnet {

class WithoutMagnetModeItemController : public Sliced::Core::ItemController {
 public:
  // Below this distance a release completes the part.
  static constexpr float kCompleteDistance = 0.7f;

  // `sortingLayerSystem`: the layer system the three layer switches act on (the picture hands the
  // part's own); none skips them.
  WithoutMagnetModeItemController(engine::Handle<Sliced::Core::ItemView> view, std::shared_ptr<Sliced::Core::ItemModel> model,
                                  std::shared_ptr<Sliced::Core::CommonItemsSystem> commonItemsSystem,
                                  std::shared_ptr<Sliced::Core::UnlimitedCommonItemsSystem> unlimitedCommonItemsSystem,
                                  std::shared_ptr<Sliced::Core::AvailablePositionsSystem> availablePositionsSystem,
                                  std::shared_ptr<Sliced::Core::AvailablePositionsSystem> unlimitedAvailablePositionsSystem,
                                  std::shared_ptr<Sliced::Core::AdditionalPointsSortingOrderSystem> additionalPointsSortingOrderSystem,
                                  std::shared_ptr<Sliced::Core::SortingLayerSystem> sortingLayerSystem);

  void OnMouseDownLogic() override;
  void OnMouseDragLogic() override;
  void OnMouseUpLogic() override;
  // Grades the last accepted release by Distance and sets the part's completion (logged).
  void SetProgress();
  // Back to the zone position and scale over 0.25 s; the zone layer when the move ends.
  void ReturnViewToZone();

  float Distance() const { return _distance; }
  float Progress() const { return _progress; }
  bool IsReturning() const { return _returnMove.IsActive(); }

 private:
  // The light impact and the put sound of an accepted release.
  void PlacedFeedback();

  float _distance = 0.0f;
  float _progress = 0.0f;
  std::shared_ptr<Sliced::Core::CommonItemsSystem> _commonItemsSystem;
  std::shared_ptr<Sliced::Core::AvailablePositionsSystem> _availablePositionsSystem;
  std::shared_ptr<Sliced::Core::UnlimitedCommonItemsSystem> _unlimitedCommonItemsSystem;
  std::shared_ptr<Sliced::Core::AvailablePositionsSystem> _unlimitedAvailablePositionsSystem;
  std::shared_ptr<Sliced::Core::AdditionalPointsSortingOrderSystem> _additionalPointsSortingOrderSystem;
  std::shared_ptr<Sliced::Core::SortingLayerSystem> _sortingLayerSystem;
  // The shared cell this part took when a release first completed it: its place from then on.
  std::shared_ptr<Sliced::Core::CheckDistanceSystem> _takenCell;
  bool _isHeld = false;
  engine::Tween _returnMove;
};

}  // namespace GameModes::WithoutMagnet
