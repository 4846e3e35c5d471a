#pragma once
// The magnet-mode controller of an additional-points part, which stays movable after it was dropped
// into a zone: picking a placed one up makes it not completed again and hands its cells and its stack
// place back.

#include "puzzle/part/base_mode_item_controller.hpp"

namespace GameModes::BaseMode {

class BaseModeWithChangeReplacePositionItemController : public BaseModeItemController {
 public:
  using BaseModeItemController::BaseModeItemController;

  void OnMouseDownLogic() override;
};

}  // namespace GameModes::BaseMode
