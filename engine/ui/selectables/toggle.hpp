#pragma once
// An on/off UI control: a tap (while interactable) flips it and raises its value-changed event with
// the new value; its check graphic is shown while it is on. Setting the value from code raises the
// event too, unless it is set without notice (for restoring a saved state).

#include "engine/assets/serialized_event.hpp"
#include "engine/ui/events/pointer_click_handler.hpp"
#include "engine/ui/selectables/selectable.hpp"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  SerializedEvent<bool>& OnValueChanged() { return onValueChanged_; }

  // The graphic shown while it is on (the check mark); held by a handle.
  Graphic* CheckGraphic() const { return checkGraphic_.Get(); }
  void SetCheckGraphic(Graphic* graphic);

  void OnPointerClick(const PointerEventData& eventData) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  void ShowCheck();

  bool isOn_ = false;
  Handle<Graphic> checkGraphic_;
  SerializedEvent<bool> onValueChanged_;
};

}  // namespace engine
