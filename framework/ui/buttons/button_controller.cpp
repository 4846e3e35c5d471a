/*
 * Drives a configurable button from its saved fields and two strategy objects. SetButtonLogic
 * binds the click to a handler and keeps the status object; on an Ads button, Start launches a
 * routine that keeps asking that status and swaps the ad marks to match. m_buttonType decides
 * which parts take effect: Setting redraws its sprite, Ads polls. Press looks, ad looks and
 * showing or hiding each play their own event set through UiAnimEventHandler.
 */
#include "framework/ui/buttons/button_controller.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "framework/managers/network.hpp"
#include "framework/ui/button_handler.hpp"
#include "framework/ui/normal_button_status.hpp"
#include "framework/ui/ui_anim_event_handler.hpp"

namespace Quelvar::Core::Ui {

void ButtonController::VisitFields(engine::FieldVisitor& v) {
  engine::Button::VisitFields(v);
  v.Field("m_changeButtonState", m_changeButtonState);
  v.Field("m_showHide", m_showHide);
  v.Field("m_buttonType", m_buttonType);
  v.Field("m_onStateSprite", m_onStateSprite);
  v.Field("m_offStateSprite", m_offStateSprite);
  v.Field("m_adsIcon", m_adsIcon);
  v.Field("m_adsDownload", m_adsDownload);
  v.Field("m_changeAdsState", m_changeAdsState);
  v.Field("m_isOn", m_isOn);
  v.Field("m_buttonName", m_buttonName);
}

// Earlier code-added listeners are removed first, so calling this again rebinds the click instead
// of stacking a second action.
void ButtonController::SetButtonLogic(std::function<void()> action, std::shared_ptr<IButtonHandler> buttonHandler,
                                      std::string buttonName, std::shared_ptr<IButtonStatus> buttonStatus) {
  m_buttonName = std::move(buttonName);
  if (!buttonHandler) buttonHandler = std::make_shared<ButtonHandler>();
  if (!buttonStatus) buttonStatus = std::make_shared<NormalButtonStatus>();
  OnClick().RemoveAllListeners();
  // The listener owns the handler and the action but holds the button only by handle, tested on
  // each click. The name is read at click time, so a later change of m_buttonName reaches the
  // handler.
  engine::Handle<ButtonController> self(this);
  OnClick().AddListener([self, buttonHandler, action = std::move(action)] {
    if (self) buttonHandler->Handle(action, self->m_buttonName);
  });
  m_buttonStatus = std::move(buttonStatus);
}

void ButtonController::SetIsOn(bool value) {
  m_isOn = value;
  if (m_buttonType == ButtonType::Setting) SetOnOffState(value);
}

void ButtonController::SetOnOffState(bool isOn) {
  // Both sprites are required; with either one missing the image keeps what it shows.
  if (!m_onStateSprite || !m_offStateSprite) return;
  if (auto* image = GetComponent<engine::Image>()) image->SetSprite(isOn ? m_onStateSprite : m_offStateSprite);
}

void ButtonController::SetVisible(bool value, bool isNeedAnimate) {
  if (value) {
    GetGameObject().SetActive(true);
    if (isNeedAnimate) UiAnimEventHandler::Invoke(&m_showHide, AnimType::Show, nullptr);
    return;
  }
  if (!isNeedAnimate) {
    GetGameObject().SetActive(false);
    return;
  }
  // The hide animation may end after the object is gone, so the callback holds a handle and tests
  // it.
  engine::Handle<engine::GameObject> object(&GetGameObject());
  UiAnimEventHandler::Invoke(&m_showHide, AnimType::Hide, [object] {
    if (object) object->SetActive(false);
  });
}

void ButtonController::DisableAds() {
  if (m_adsIcon) m_adsIcon->SetActive(false);
  if (m_adsDownload) m_adsDownload->SetActive(false);
  // The routine from Start goes on looping; without this change of type its next pass would switch
  // a mark back on.
  m_buttonType = ButtonType::Simple;
}

void ButtonController::SetAdsLoadingState(bool isAdsAvailable) {
  if (!m_adsIcon && !m_adsDownload) return;
  if (m_adsIcon) m_adsIcon->SetActive(isAdsAvailable);
  if (m_adsDownload) m_adsDownload->SetActive(!isAdsAvailable);
  UiAnimEventHandler::Invoke(&m_changeAdsState, isAdsAvailable ? AnimType::AdsAvailable : AnimType::AdsNotAvailable,
                             nullptr);
}

void ButtonController::DoStateTransition(engine::SelectionState state, bool instant) {
  engine::Button::DoStateTransition(state, instant);
  using engine::SelectionState;
  switch (state) {
    case SelectionState::Normal:
    case SelectionState::Selected:
      // Selected counts as Normal, and this test keeps a move between the two from replaying the
      // event. Highlighted leaves m_currentState alone, so Pressed, Highlighted, Normal still
      // plays Normal once.
      if (m_currentState != SelectionState::Normal) {
        UiAnimEventHandler::Invoke(&m_changeButtonState, AnimType::Normal, nullptr);
        m_currentState = SelectionState::Normal;
      }
      break;
    case SelectionState::Highlighted:
      break;
    case SelectionState::Pressed:
      UiAnimEventHandler::Invoke(&m_changeButtonState, AnimType::Pressed, nullptr);
      m_currentState = SelectionState::Pressed;
      break;
    case SelectionState::Disabled:
      UiAnimEventHandler::Invoke(&m_changeButtonState, AnimType::Disable, nullptr);
      m_currentState = SelectionState::Disabled;
      break;
  }
}

void ButtonController::Start() {
  engine::Button::Start();
  // The type is read once here: a button that becomes Ads later gets no routine.
  if (m_buttonType != ButtonType::Ads) return;
  Network::CheckConnection();
  StartRoutine(ShowAdsAvailability());
}

bool ButtonController::IsAllowed() const { return m_buttonStatus && m_buttonStatus->IsAllow(m_buttonName); }

engine::Routine ButtonController::ShowAdsAvailability() {
  SetAdsLoadingState(false);
  while (true) {
    // A button turned Simple by DisableAds shows no ad mark any more.
    if (m_buttonType == ButtonType::Ads) SetAdsLoadingState(Network::IsNetworkAvailable && IsAllowed());
    co_await engine::WaitForSecondsRealtime(kAdsCheckPeriodSeconds);
  }
}

}  // namespace Quelvar::Core::Ui
