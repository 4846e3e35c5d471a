#pragma once
// A UI button: a selectable whose click (a tap that lifts over it) raises its click event while it
// is interactable. Listeners are wired in a scene file or added by code; RemoveAllListeners drops the
// ones added by code. Each listener runs inside the exception boundary.

#include "engine/assets/serialized_event.hpp"
#include "engine/ui/events/pointer_click_handler.hpp"
#include "engine/ui/selectables/selectable.hpp"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
 public:
  SerializedEvent<>& OnClick() { return onClick_; }

  // Raises the click event as a tap does (nothing while not interactable or not active).
  void Press();

  void OnPointerClick(const PointerEventData& eventData) override;

  void VisitFields(FieldVisitor& v) override;

 private:
  SerializedEvent<> onClick_;
};

}  // namespace engine
