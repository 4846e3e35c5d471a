#pragma once
// A button strategy for rewarded ads: the button is allowed while a rewarded ad of its key is ready,
// and a tap shows it when the network counts as available, running the action only for a view
// watched to the end. Owned by the button that uses it.

#include "framework/ui/i_button_handler.hpp"
#include "framework/ui/i_button_status.hpp"

namespace Game::Ads {

class RewardButtonController : public Quelvar::Core::Ui::IButtonHandler, public Quelvar::Core::Ui::IButtonStatus {
 public:
  // `args` is the placement key (the button's name), as text.
  void Handle(std::function<void()> action, std::any args) override;
  bool IsAllow(const std::string& key) override;
};

}  // namespace Game::Ads
