/*
 * On start, sends one made-up touch, finger 0 at (0, 0), through the touch processing as pressed
 * and released together.
 */
#include "shell/startup/preloader_input.hpp"

namespace Game::Preloader {

void PreloaderInput::Start() {
  engine::Touch touch;
  touch.fingerId = 0;
  touch.position = {0, 0};
  touch.deltaPosition = {0, 0};
  touch.phase = engine::TouchPhase::Began;
  bool pressed = false;
  bool released = false;
  GetTouchPointerEventData(touch, pressed, released);
  ProcessTouchPress(touch, true, true);
}

}  // namespace Game::Preloader
