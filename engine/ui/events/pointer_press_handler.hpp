#pragma once
// Implemented by a UI component that wants a pointer's down on its object and the matching up.
// The down goes to the nearest object, from the graphic hit up through its ancestors, that has a
// press or click handler; the up goes to that same object wherever the pointer lifts (or when the
// system cancels the touch). Delivered by the event system inside the exception boundary.

namespace engine {

struct PointerEventData;

class PointerPressHandler {
 public:
  virtual ~PointerPressHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*eventData*/) {}
  virtual void OnPointerUp(const PointerEventData& /*eventData*/) {}
};

}  // namespace engine
