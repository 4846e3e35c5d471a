#pragma once
// The base of every drawable UI element (images and labels derive from it): its tint colour, which
// the element multiplies into what it draws. A canvas group above it scales the alpha further.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/color.hpp"

namespace engine {

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  void VisitFields(FieldVisitor& v) override { v.Field("color", color_); }

 private:
  Color color_{1, 1, 1, 1};
};

}  // namespace engine
