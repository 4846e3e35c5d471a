#pragma once
// The availability strategy of a configurable button: whether the button's action may run now for
// its key (an ad button asks whether an ad of that placement is ready).

#include <string>

namespace Quelvar::Core::Ui {

class IButtonStatus {
 public:
  virtual ~IButtonStatus() = default;
  virtual bool IsAllow(const std::string& key) = 0;
};

}  // namespace Quelvar::Core::Ui
