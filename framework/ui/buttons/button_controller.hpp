#pragma once
// A configurable button: on/off sprites for a setting, animation events for its press states and for
// showing and hiding, a click routed through exchangeable strategies (what a tap does, whether it is
// allowed), and for the Ads kind an ad-availability mark refreshed every second while it lives.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/ui/selectables/button.hpp"
#include "framework/ui/buttons/button_type.hpp"
#include "framework/ui/i_button_handler.hpp"
#include "framework/ui/i_button_status.hpp"
#include "framework/ui/tarnell_event_anim_type.hpp"

namespace Quelvar::Core::Ui {

class ButtonController : public engine::Button {
 public:
  static constexpr float kAdsCheckPeriodSeconds = 1.0f;

  // The click: `buttonHandler` (a ButtonHandler when none) runs `action` with the button's name;
  // `buttonStatus` (a NormalButtonStatus when none) answers whether the ad mark shows ready.
  void SetButtonLogic(std::function<void()> action, std::shared_ptr<IButtonHandler> buttonHandler,
                      std::string buttonName, std::shared_ptr<IButtonStatus> buttonStatus);

  bool IsOn() const { return m_isOn; }
  // A Setting button also shows the matching sprite.
  void SetIsOn(bool value);
  void SetOnOffState(bool isOn);
  // Showing switches the object on (and plays Show when animated); hiding switches it off at once,
  // or plays Hide and switches it off when the hide animations have ended.
  void SetVisible(bool value, bool isNeedAnimate);
  // Both ad marks off; the button becomes a Simple one.
  void DisableAds();
  void SetAdsLoadingState(bool isAdsAvailable);

  void VisitFields(engine::FieldVisitor& v) override;

  TarnellEventAnimType m_changeButtonState;
  TarnellEventAnimType m_showHide;
  ButtonType m_buttonType = ButtonType::Simple;
  std::shared_ptr<engine::Sprite> m_onStateSprite;
  std::shared_ptr<engine::Sprite> m_offStateSprite;
  engine::Handle<engine::GameObject> m_adsIcon;
  engine::Handle<engine::GameObject> m_adsDownload;
  TarnellEventAnimType m_changeAdsState;
  bool m_isOn = true;
  std::string m_buttonName;
  engine::SelectionState m_currentState = engine::SelectionState::Normal;
  std::shared_ptr<IButtonStatus> m_buttonStatus;

 protected:
  void DoStateTransition(engine::SelectionState state, bool instant) override;
  void Start() override;

 private:
  engine::Routine ShowAdsAvailability();
  // An Ads button that was never given its logic has no status to ask: not allowed.
  bool IsAllowed() const;
};

}  // namespace Quelvar::Core::Ui
