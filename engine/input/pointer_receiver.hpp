#pragma once
// Implemented by a component that wants to hear the pointer on its object's collider: down when the
// first finger (the mouse in the window) goes down on the collider, drag in every later frame while
// that finger stays down, up when it lifts or is cancelled, wherever it is then. Delivered by
// ColliderPointerEvents in the input phase, inside the exception boundary.

namespace engine {

class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  virtual void OnPointerDown() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerUp() {}
};

}  // namespace engine
