#pragma once
// The haptics demo scene's screen: its buttons are wired to the Vibrator's operations in the scene,
// and its own operations do nothing. The button and label fields arrive with the UI toolkit.

#include "engine/core/component.hpp"

class UIController : public engine::Component {
 public:
  void InitializeElements() {}

 protected:
  void Start() override {}
};
