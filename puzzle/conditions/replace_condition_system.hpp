#pragma once
// The picture's replace conditions: every target starts on its base sprite, and once all parts of a
// condition are placed its targets cross-fade to their new sprites. A met condition stays met, so
// every later check cross-fades its targets again (from the new sprite to itself). Owned by the
// picture.

#include <memory>
#include <vector>

#include "puzzle/part/item_triple.hpp"
#include "puzzle/picture/sliced_replace_conditions.hpp"

namespace GameModes::Sliced::Core {

class ReplaceConditionSystem {
 public:
  using Conditions = std::vector<std::shared_ptr<SlicedReplaceConditions>>;

  ReplaceConditionSystem(Conditions replaceConditions, WeakItemControllers itemControllers);

  void InitReplaceConditions();
  void CheckReplaceSpriteConditions();
  void CompleteReplaceCondition(const SlicedReplaceConditions& condition);

  // Walks the listed parts in order: the first open one ends the walk unmet; an empty list is unmet.
  static bool IsMet(const std::vector<engine::Handle<ItemView>>& viewConditions, const ItemControllersList& parts,
                    bool reportStrangers);

 private:
  Conditions _replaceConditions;
  WeakItemControllers _itemControllers;
};

}  // namespace GameModes::Sliced::Core
