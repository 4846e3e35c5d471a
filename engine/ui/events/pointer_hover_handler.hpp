#pragma once
// Implemented by a UI component that wants to know when a pointer comes over its object (the graphic
// hit or any of its descendants) and when it leaves. A finger is over what it touches from the frame
// it goes down until the frame it lifts. Delivered by the event system inside the exception boundary.

namespace engine {

struct PointerEventData;

class PointerHoverHandler {
 public:
  virtual ~PointerHoverHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& /*eventData*/) {}
  virtual void OnPointerExit(const PointerEventData& /*eventData*/) {}
};

}  // namespace engine
