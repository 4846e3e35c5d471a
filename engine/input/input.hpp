#pragma once
// The static face of the current world's input (see InputSystem): touches and keys of this frame.

#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"

namespace engine {

class Input {
 public:
  static int TouchCount();
  // Out of range: logged, and a canceled touch of finger -1.
  static Touch GetTouch(int index);
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();
};

}  // namespace engine
