#pragma once
// The base of every drawable UI element (images and labels derive from it): its tint colour, which
// the element multiplies into what it draws, and whether it takes pointer ray casts. A canvas group
// above it scales the alpha further; a selectable's colour transition multiplies in its state tint.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/color.hpp"

namespace engine {

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // A raycast target is found by the UI ray casters (and so takes taps and blocks them from what lies
  // below); switched off, pointers pass through it.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The colour a selectable's transition lays over this graphic for its state (white when none):
  // multiplied with the colour when drawn, kept apart from it so that the element's own colour and
  // its tweens stay as they are. Not saved.
  Color StateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }
  // The colour the element draws with: its colour times the state tint.
  Color DrawColor() const { return color_ * stateTint_; }

  void VisitFields(FieldVisitor& v) override {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
  }

 private:
  Color color_{1, 1, 1, 1};
  Color stateTint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

}  // namespace engine
