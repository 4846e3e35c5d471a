#pragma once
// Implemented by a UI component that wants clicks (taps): a pointer that went down on its object and
// lifts over it again. A cancelled touch is no click, and neither is a press that a drag on another
// object took over. Delivered by the event system inside the exception boundary, after the up.

namespace engine {

struct PointerEventData;

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
