#pragma once
// The static broadcast of the settings toggles: a toggle raises its setting code and new state, and
// the settings record and the sound player follow it. Codes: 0 sound, 1 music, 2 vibration. Static;
// main thread; tests clear the subscribers with Reset.

#include "engine/core/event.hpp"

namespace Quelvar::Core::Ui {

class CoreUiEvents {
 public:
  // (setting code, state). Each listener runs inside the exception boundary, so a listener that
  // refuses a code does not keep the others from hearing it.
  static inline engine::Event<int, bool> OnSettingsChanged;

  static void ChangeSettingsState(int setting, bool state);

  // No subscribers, as at process start (tests).
  static void Reset() { OnSettingsChanged.Clear(); }
};

}  // namespace Quelvar::Core::Ui
