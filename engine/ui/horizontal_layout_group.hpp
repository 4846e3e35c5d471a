#pragma once
// A layout group that places its children left to right (see LayoutGroup).

#include "engine/ui/layout_group.hpp"

namespace engine {

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  bool IsVertical() const override { return false; }
};

}  // namespace engine
