#pragma once
// A layout group that places its children top to bottom (see LayoutGroup).

#include "engine/ui/layout_group.hpp"

namespace engine {

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  bool IsVertical() const override { return true; }
};

}  // namespace engine
