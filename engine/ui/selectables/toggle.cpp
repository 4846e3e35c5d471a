/*
 * Flips a flag on a click and keeps the check graphic's enabled state equal to it.
 */
#include "engine/ui/selectables/toggle.hpp"

namespace engine {

void Toggle::SetIsOn(bool on) {
  // Setting the present value again raises nothing, so a listener that echoes the value back
  // cannot loop.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  checkGraphic_ = Handle<Graphic>(graphic);
  ShowCheck();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // VisitFields hands the flag over without ShowCheck, so the graphic catches up here.
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* check = checkGraphic_.Get()) check->SetEnabled(isOn_);
}

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Field("isOn", isOn_);
  v.Field("checkGraphic", checkGraphic_);
  v.Field("onValueChanged", onValueChanged_);
}

}  // namespace engine
