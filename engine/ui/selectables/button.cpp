/*
 * Taps and code calls share Press, so the same active and interactable check guards the click
 * event.
 */
#include "engine/ui/selectables/button.hpp"

namespace engine {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Field("onClick", onClick_);
}

}  // namespace engine
