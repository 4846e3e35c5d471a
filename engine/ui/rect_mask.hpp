#pragma once
// Clips everything below it in the UI tree to its rectangle (the box around it as drawn, in pixels:
// clipping is rectangular, so a turned mask clips to its upright bounds). Masks nest: a child of two
// masks shows only where both let it. The mask's own graphic, if any, is not clipped by it.

#include "engine/core/component.hpp"

namespace engine {

class RectMask final : public Component {
 public:
  void VisitFields(FieldVisitor&) override {}
};

}  // namespace engine
