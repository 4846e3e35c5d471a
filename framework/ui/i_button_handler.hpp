#pragma once
// The click strategy of a configurable button: what a tap does with the button's action and its
// argument (the button's name). Owned by whoever configures the button.

#include <any>
#include <functional>

namespace Quelvar::Core::Ui {

class IButtonHandler {
 public:
  virtual ~IButtonHandler() = default;
  // Runs the tap: `action` may be empty; `args` is the button's argument (its name, as text).
  virtual void Handle(std::function<void()> action, std::any args) = 0;
};

}  // namespace Quelvar::Core::Ui
