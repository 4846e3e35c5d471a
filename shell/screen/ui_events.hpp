#pragma once
// The in-level screen's static broadcast: the level labels (LevelText) rewrite themselves when the
// puzzle mode raises UpdateLevelText after it showed the screen for a level. Tests reset it.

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
