#pragma once
// The in-level screen's static broadcast, as far as the puzzle mode raises it: the level text's
// refresh. The in-level screen work adds its labels as subscribers; until then a raise reaches
// whoever subscribed (tests).

#include "engine/core/event.hpp"

class UIEvents {
 public:
  static inline engine::Event<> UpdateLevelText;

  // Raises UpdateLevelText when it has subscribers.
  static void InvokeUpdateLevelEvent() {
    if (UpdateLevelText.Count() > 0) UpdateLevelText();
  }
  static void Reset() { UpdateLevelText = engine::Event<>(); }
};
