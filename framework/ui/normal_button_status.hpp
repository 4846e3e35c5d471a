#pragma once
// The plain availability strategy: a button is always allowed.

#include "framework/ui/i_button_status.hpp"

namespace Quelvar::Core::Ui {

class NormalButtonStatus : public IButtonStatus {
 public:
  bool IsAllow(const std::string& /*key*/) override { return true; }
};

}  // namespace Quelvar::Core::Ui
