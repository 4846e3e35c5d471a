/*
 * Gives a scene's code access to the event system's pointer data and rules, keeping no state of
 * its own.
 */
#include "engine/ui/events/standalone_input_module.hpp"

#include "engine/ui/events/event_system.hpp"

namespace engine {

PointerEventData StandaloneInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
  pressed = touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  // Returns a copy, so changes to it do not reach the event system, and its position is the one
  // last held, not the touch's.
  if (const PointerEventData* held = EventSystem::Of(GetWorld()).Pointer(touch.fingerId)) return *held;
  PointerEventData data;
  data.pointerId = touch.fingerId;
  data.position = touch.position;
  data.pressPosition = touch.position;
  return data;
}

void StandaloneInputModule::ProcessTouchPress(const Touch& touch, bool pressed, bool released) {
  EventSystem::Of(GetWorld()).ProcessTouch(touch, pressed, released);
}

}  // namespace engine
