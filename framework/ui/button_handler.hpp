#pragma once
// The plain click strategy: a tap runs the button's action when it has one.

#include "framework/ui/i_button_handler.hpp"

namespace Quelvar::Core::Ui {

class ButtonHandler : public IButtonHandler {
 public:
  void Handle(std::function<void()> action, std::any /*args*/) override {
    if (action) action();
  }
};

}  // namespace Quelvar::Core::Ui
