#pragma once
// The base of the framework's small buttons: a click bound by code, and showing or hiding the
// button's object.

#include <functional>

#include "engine/ui/selectables/button.hpp"

namespace Quelvar::Core::Ui {

class ButtonControllerBase : public engine::Button {
 public:
  // Replaces the click listeners added by code with one that calls `onClick` (when there is one).
  virtual void Init(std::function<void()> onClick);
  // Switches the object on or off; the animation flag is not used by these buttons.
  virtual void SetVisible(bool value, bool isNeedAnimate);
};

}  // namespace Quelvar::Core::Ui
