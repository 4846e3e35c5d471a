#pragma once
// Implemented by a UI component that follows a pointer that went down on its object (or a
// descendant): the drag begins once the pointer has moved the event system's drag threshold away from
// where it went down, goes on for each frame it moves, and ends when it lifts or is cancelled.
// Delivered by the event system inside the exception boundary.

namespace engine {

struct PointerEventData;

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& /*eventData*/) {}
  virtual void OnDrag(const PointerEventData& /*eventData*/) {}
  virtual void OnEndDrag(const PointerEventData& /*eventData*/) {}
};

}  // namespace engine
