#pragma once
// The plain form of the small buttons: a click bound by code.

#include "framework/ui/buttons/button_controller_base.hpp"

namespace Quelvar::Core::Ui {

class SimpleButton : public ButtonControllerBase {};

}  // namespace Quelvar::Core::Ui
