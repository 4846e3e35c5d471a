#pragma once
// The input component of one part: the touch controller forwards the touch's begin, moves and end of
// the part under the finger here, and the part's controller listens to the three events. The picture
// adds it to every part's object when it builds the part.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace GameModes::Touch {

class InputMouseOnColliderSystem : public engine::Component {
 public:
  engine::Event<> MouseUpEvent;
  engine::Event<> MouseDownEvent;
  engine::Event<> MouseDragEvent;

  // Asked before the pick sound plays: the part's controller answers true while it refuses to be
  // picked up (its part is on its way onto a place), so a refused touch is silent. Set and cleared
  // by the controller that listens to this part; empty means nothing refuses.
  std::function<bool()> RefusesPick;
  bool PickRefused() const { return RefusesPick && RefusesPick(); }

  // Each raises its event when it has handlers, and does nothing otherwise.
  void OnTouchDown();
  void OnTouchDrag();
  void OnTouchUp();
};

}  // namespace GameModes::Touch
