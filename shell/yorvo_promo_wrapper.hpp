#pragma once
// The in-level screen's holder of the kit's cross-promotion slot, as far as the support button
// needs it: hide it, show it again (after the idle time), and whether it shows or is about to. The
// cross-promotion work completes this class (the slot itself, the rate-us condition, the idle time);
// until then it only keeps whether it would show.

#include "engine/core/component.hpp"

class YorvoPromoWrapper : public engine::Component {
 public:
  void ShowYorvoPromo() { showing_ = true; }
  void HideYorvoPromo() { showing_ = false; }
  bool IsShowing() const { return showing_; }

 private:
  bool showing_ = false;
};
