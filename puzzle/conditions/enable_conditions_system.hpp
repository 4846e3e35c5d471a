#pragma once
// The picture's enable conditions: their views are hidden from the start, and once all parts of a
// condition are placed its views fade in, on the playfield and as their twins under the animation
// root. A completed condition leaves the picture's list, so it fades its views in once. Owned by the
// picture.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "puzzle/part/item_triple.hpp"
#include "puzzle/picture/sliced_enable_conditions.hpp"
#include "puzzle/picture/sliced_object_root.hpp"

namespace GameModes::Sliced::Core {

class EnableConditionsSystem {
 public:
  using Conditions = std::vector<std::shared_ptr<SlicedEnableConditions>>;

  // `enableConditions` is the picture's own list: completed conditions are removed from it.
  EnableConditionsSystem(Conditions& enableConditions, WeakItemControllers itemControllers,
                         engine::Handle<SlicedObjectRoot> slicedObjectRoot);

  void InitEnableConditions();
  void CheckEnableConditions();
  void CompleteEnableCondition(const SlicedEnableConditions& condition);

 private:
  Conditions& _enableConditions;
  WeakItemControllers _itemControllers;
  engine::Handle<SlicedObjectRoot> _slicedObjectRoot;
};

}  // namespace GameModes::Sliced::Core
