#pragma once
// A scene's input module: its hook into the world's UI pointer events. The event system runs every
// reported touch through the pointer rules in the input phase on its own; the module lets a scene
// look at the pointer data of a touch and feed touches of its own through the same rules (derived
// modules do so at their start). The world's mouse is always finger 0, so nothing needs to map a
// mouse onto touches. Main thread.

#include "engine/core/component.hpp"
#include "engine/input/touch.hpp"
#include "engine/ui/events/pointer_event_data.hpp"

namespace engine {

class StandaloneInputModule : public Component {
 public:
  // The pointer data the event system holds of the touch's finger, or fresh data at the touch's
  // position when it holds none; `pressed` and `released` say whether the touch begins or ends now.
  PointerEventData GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
  // Runs the touch through the pointer rules as the input phase would.
  void ProcessTouchPress(const Touch& touch, bool pressed, bool released);
};

}  // namespace engine
