#pragma once
// The reward-instead-of-interstitial popup: a full view with the offered reward, two ad buttons and
// a timer, and an icon view it can shrink to. The player's choice goes to the native side as an
// action (Rewarded, Interstitial, Timeout, Expand); while the full view shows the game may be paused
// (time scale 0). The countdown runs on real time. One instance, made from the kit registry's
// template on first use and kept across scenes on the kit's canvas order. Main thread.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "kit/popups/qv_rii_popup_state.hpp"
#include "kit/records/ad_button_action.hpp"
#include "kit/records/ad_type.hpp"
#include "kit/records/qv_rii_action.hpp"
#include "kit/ui/rc_rii_reward_item_dto.hpp"
#include "kit/ui/rc_rii_ui_config_dto.hpp"

class RiiDynamicLayoutBuilder;

namespace YorvoKitInternal {

class YorvoKitRiiPopup final : public engine::Component {
 public:
  using StateCallback = std::function<void(QVRiiPopupState)>;
  static constexpr const char* kObjectName = "[YorvoKitRiiPopup]";

  engine::Handle<engine::GameObject> popupRoot;
  engine::Handle<engine::GameObject> iconRoot;
  engine::Handle<RiiDynamicLayoutBuilder> popupDynamicLayoutBuilder;
  engine::Handle<RiiDynamicLayoutBuilder> iconDynamicLayoutBuilder;

  static bool IsShowing();
  // The live instance, else one found on a root object of the active scene, else one made from the
  // registry's template. Throws std::runtime_error("YorvoKit RII popup prefab is not configured.")
  // (after the kit error "RII popup prefab is not configured.") when the registry has none.
  static YorvoKitRiiPopup& GetInstance();
  static void HideIfExists();
  static void ResetInstance();

  void Show(const RCRiiRewardItemDTO& reward, float remainingTime, bool popupFirst,
            const std::optional<RCRiiUiConfigDTO>& uiConfig, StateCallback stateCallback);
  void Hide();
  void UpdateTimerTexts();
  void OnRegularClicked();
  void OnPremiumClicked();
  void OnAdButtonClicked(AdButtonAction action, AdType type);
  void OnBackgroundClicked();
  void OnIconClicked();

  bool Showing() const { return isShowing; }
  float RemainingTime() const { return _remainingTime; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ShowPopupView(bool fromIcon);
  void ShowIconView();
  void HideViews();
  void SetPopupState(QVRiiPopupState state);
  void SendAction(QVRiiAction action);
  void WireClickAreas();
  // The popup could not show: time restored, both views off, Closed, Timeout to the native side.
  void FailShow(const std::string& what);

  static engine::Handle<YorvoKitRiiPopup> _instance;

  std::optional<RCRiiRewardItemDTO> _reward;
  std::optional<RCRiiUiConfigDTO> _uiConfig;
  StateCallback _stateChangedCallback;
  float _duration = 0.0f;
  float _remainingTime = 0.0f;
  bool _isPaused = false;
  bool _shouldSkipUpdate = false;
  bool isShowing = false;
};

}  // namespace YorvoKitInternal
