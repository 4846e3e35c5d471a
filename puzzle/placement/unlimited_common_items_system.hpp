#pragma once
// The placement test of groups whose cells are never used up: any number of members may land on the
// same cell, so a placement takes the cell from nobody.

#include "puzzle/placement/common_items_system.hpp"

namespace GameModes::Sliced::Core {

class UnlimitedCommonItemsSystem : public CommonItemsSystem {
 public:
  using CommonItemsSystem::CommonItemsSystem;

  void RemovePositionFromSystems(engine::Vector3 /*endPosition*/) override {}
};

}  // namespace GameModes::Sliced::Core
