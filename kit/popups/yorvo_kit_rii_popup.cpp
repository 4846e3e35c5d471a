/*
 * Runs one reward offer from Show to its end. Show stores the offer, fills both layouts and sets
 * isShowing last; from then on Update lowers _remainingTime until it runs out or a button ends the
 * offer. View changes go through SetPopupState, which tells the caller's callback and, if the
 * configuration asks for it, stops or restarts game time. Choices go out through SendAction, after
 * Hide where the choice closes the popup. Shrinking to the icon does not end the offer, so the
 * countdown goes on there.
 */
#include "kit/popups/yorvo_kit_rii_popup.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/assets/instantiate.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/ui/customizable_timer.hpp"
#include "kit/ui/rii_dynamic_layout_builder.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {

constexpr float kFixedStep = 0.02f;

void ReportError(const std::string& line, const std::string& extra1, const std::string& extra2) {
  YorvoKitDebug::LogError(line);
  QVBridgeManager::Instance().TrackEvent("qv_rii_error", 0, 0, 0, 0, extra1, extra2, "", "");
}

// Looks the timers up on each call and keeps no pointers, so timers replaced by a new Build are
// picked up.
void SetTimersOf(RiiDynamicLayoutBuilder* builder, float remaining, float duration) {
  if (!builder) return;
  engine::RectTransform* root = builder->ContentRoot();
  if (!root) {
    YorvoKitDebug::LogError("RII timer UI setup failed: content_root_not_assigned");
    return;
  }
  for (auto* timer : root->GetGameObject().GetComponentsInChildren<CustomizableTimer>(true)) {
    timer->SetRemainingTime(remaining, duration);
  }
}

}  // namespace

engine::Handle<YorvoKitRiiPopup> YorvoKitRiiPopup::_instance;

bool YorvoKitRiiPopup::IsShowing() {
  YorvoKitRiiPopup* popup = _instance.Get();
  return popup && popup->isShowing;
}

void YorvoKitRiiPopup::ResetInstance() { _instance = engine::Handle<YorvoKitRiiPopup>(); }

// A popup found on a root object keeps its own name and canvas setup; only a newly made one is
// named, set up and kept across scenes. Click areas are wired in both cases. _instance is set only
// on success, so after a throw the next call tries again.
YorvoKitRiiPopup& YorvoKitRiiPopup::GetInstance() {
  if (YorvoKitRiiPopup* live = _instance.Get()) return *live;
  YorvoKitRiiPopup* popup = QVUtils::FindComponentOnRootObjects<YorvoKitRiiPopup>();
  if (!popup) {
    auto assets = YorvoKitAssets::Instance();
    if (!assets || !assets->riiPopup) {
      YorvoKitDebug::LogError("RII popup prefab is not configured.");
      throw std::runtime_error("YorvoKit RII popup prefab is not configured.");
    }
    engine::GameObject* go = engine::Instantiate(assets->riiPopup);
    popup = go ? go->GetComponent<YorvoKitRiiPopup>() : nullptr;
    if (!popup) {
      // The template lacked the component: the fresh object is destroyed so that the throw leaves
      // no stray copy in the world.
      if (go) go->GetWorld().Destroy(go);
      YorvoKitDebug::LogError("RII popup prefab is not configured.");
      throw std::runtime_error("YorvoKit RII popup prefab is not configured.");
    }
    go->SetName(kObjectName);
    QVUtils::SetupCanvas(go->GetComponent<engine::Canvas>());
    go->GetWorld().DontDestroyOnLoad(go);
  }
  _instance = engine::Handle<YorvoKitRiiPopup>(popup);
  popup->WireClickAreas();
  return *popup;
}

void YorvoKitRiiPopup::WireClickAreas() {
  // The callbacks hold a handle, not this, so a click that arrives after the popup is gone does
  // nothing.
  engine::Handle<YorvoKitRiiPopup> self(this);
  if (auto* b = popupDynamicLayoutBuilder.Get()) {
    b->SetClickAreaCallback([self] {
      if (auto* p = self.Get()) p->OnBackgroundClicked();
    });
  }
  if (auto* b = iconDynamicLayoutBuilder.Get()) {
    b->SetClickAreaCallback([self] {
      if (auto* p = self.Get()) p->OnIconClicked();
    });
  }
}

void YorvoKitRiiPopup::HideIfExists() {
  if (YorvoKitRiiPopup* popup = _instance.Get()) popup->Hide();
}

void YorvoKitRiiPopup::Show(const RCRiiRewardItemDTO& reward, float remainingTime, bool popupFirst,
                            const std::optional<RCRiiUiConfigDTO>& uiConfig, StateCallback stateCallback) {
  if (isShowing) {
    YorvoKitDebug::LogWarning("RII popup show skipped: popup is already showing.");
    return;
  }
  _reward = reward;
  _uiConfig = uiConfig;
  _stateChangedCallback = std::move(stateCallback);
  _duration = remainingTime;
  _remainingTime = remainingTime;
  try {
    engine::Handle<YorvoKitRiiPopup> self(this);
    auto handler = [self](AdButtonAction action, AdType type) {
      if (auto* p = self.Get()) p->OnAdButtonClicked(action, type);
    };
    struct View {
      RiiDynamicLayoutBuilder* builder;
      const RCRiiUiCustomizationDTO* record;
    };
    // The records point into the member _uiConfig, not the parameter, so they stay valid after
    // Show returns, until the next Show replaces it.
    const View views[] = {{popupDynamicLayoutBuilder.Get(), _uiConfig ? &_uiConfig->popup : nullptr},
                          {iconDynamicLayoutBuilder.Get(), _uiConfig ? &_uiConfig->icon : nullptr}};
    for (const View& view : views) {
      if (!view.builder) continue;
      if (view.record && !view.record->GetRows().empty()) {
        view.builder->Build(view.record, _reward, handler);
      } else {
        view.builder->BindDefaults(_reward, handler);
      }
    }
    // Must follow the building, because the timers are looked up in the built content.
    UpdateTimerTexts();
    if (popupFirst) {
      ShowPopupView(false);
    } else {
      ShowIconView();
    }
    _isPaused = false;
    _shouldSkipUpdate = false;
    // Set last: Update and OnApplicationPause ignore the popup until the views are up, and a throw
    // before this line ends in FailShow with nothing showing.
    isShowing = true;
  } catch (const std::exception& e) {
    FailShow(e.what());
  }
}

// Sets the time scale directly and not through SetPopupState, so time is restored even without a
// UI configuration. The callback is told Closed and then dropped.
void YorvoKitRiiPopup::FailShow(const std::string& what) {
  ReportError(fmt::format("RII popup UI setup failed: {}", what), "popup", what);
  isShowing = false;
  HideViews();
  if (_stateChangedCallback) _stateChangedCallback(QVRiiPopupState::Closed);
  _stateChangedCallback = nullptr;
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedDeltaTime(kFixedStep);
  SendAction(QVRiiAction::Timeout);
}

void YorvoKitRiiPopup::ShowPopupView(bool fromIcon) {
  engine::GameObject* full = popupRoot.Get();
  if (!full) {
    YorvoKitDebug::LogError("RII popup UI setup failed: popup_root_not_assigned");
    return;
  }
  if (fromIcon) SendAction(QVRiiAction::Expand);
  SetPopupState(QVRiiPopupState::Full);
  full->SetActive(true);
  if (auto* icon = iconRoot.Get()) icon->SetActive(false);
}

void YorvoKitRiiPopup::ShowIconView() {
  SetPopupState(QVRiiPopupState::Minified);
  if (auto* full = popupRoot.Get()) full->SetActive(false);
  engine::GameObject* icon = iconRoot.Get();
  if (!icon) {
    YorvoKitDebug::LogError("RII icon UI setup failed: icon_root_not_assigned");
    return;
  }
  icon->SetActive(true);
}

void YorvoKitRiiPopup::HideViews() {
  if (auto* full = popupRoot.Get()) full->SetActive(false);
  if (auto* icon = iconRoot.Get()) icon->SetActive(false);
}

// The callback runs first, while isShowing is still true; SetPopupState also restarts game time if
// the full view had stopped it.
void YorvoKitRiiPopup::Hide() {
  SetPopupState(QVRiiPopupState::Closed);
  isShowing = false;
  HideViews();
}

// Without a configuration, or with pause_game_when_popup_full other than 1, time is left alone.
// Otherwise Full gives scale 0 and fixed step 0, and the other states give 1 and 0.02.
void YorvoKitRiiPopup::SetPopupState(QVRiiPopupState state) {
  if (_stateChangedCallback) _stateChangedCallback(state);
  if (_uiConfig && _uiConfig->pause_game_when_popup_full == 1) {
    float scale = state == QVRiiPopupState::Full ? 0.0f : 1.0f;
    engine::Time::SetTimeScale(scale);
    engine::Time::SetFixedDeltaTime(scale * kFixedStep);
  }
}

void YorvoKitRiiPopup::SendAction(QVRiiAction action) {
  QVBridgeManager::Instance().HandleRewardInsteadInterstitialAction(action);
}

void YorvoKitRiiPopup::UpdateTimerTexts() {
  SetTimersOf(popupDynamicLayoutBuilder.Get(), _remainingTime, _duration);
  SetTimersOf(iconDynamicLayoutBuilder.Get(), _remainingTime, _duration);
}

void YorvoKitRiiPopup::OnAdButtonClicked(AdButtonAction action, AdType type) {
  switch (action) {
    case AdButtonAction::Watch:
      if (type == AdType::Interstitial) {
        // Hidden before the action goes out, so the callback has had Closed and a pause is lifted
        // when the native side hears the choice.
        Hide();
        SendAction(QVRiiAction::Interstitial);
      } else if (type == AdType::Rewarded) {
        Hide();
        SendAction(QVRiiAction::Rewarded);
      }
      break;
    case AdButtonAction::Close:
      ShowIconView();
      SendAction(QVRiiAction::Interstitial);
      break;
    case AdButtonAction::PopUp: {
      engine::GameObject* icon = iconRoot.Get();
      ShowPopupView(icon && icon->ActiveSelf());
      break;
    }
    default:
      break;
  }
}

void YorvoKitRiiPopup::OnBackgroundClicked() {
  ShowIconView();
  SendAction(QVRiiAction::Interstitial);
}

void YorvoKitRiiPopup::OnIconClicked() { ShowPopupView(true); }

void YorvoKitRiiPopup::OnRegularClicked() {
  Hide();
  SendAction(QVRiiAction::Interstitial);
}

void YorvoKitRiiPopup::OnPremiumClicked() {
  Hide();
  SendAction(QVRiiAction::Rewarded);
}

void YorvoKitRiiPopup::Update() {
  if (!isShowing || _isPaused) return;
  // The first frame after a resume is not counted, so its unscaled delta, which can include the
  // time away, is not taken off the offer.
  if (_shouldSkipUpdate) {
    _shouldSkipUpdate = false;
    return;
  }
  // Unscaled, since the full view may have set the time scale to 0. With 0.01 s left and a 0.016 s
  // frame the result is -0.006: it is clamped to 0, the timers show 0, then the popup hides and
  // Timeout goes out. An offer shown with 0 s ends the same way on its first counted frame.
  _remainingTime -= engine::Time::UnscaledDeltaTime();
  if (_remainingTime <= 0.0f) {
    _remainingTime = 0.0f;
    UpdateTimerTexts();
    Hide();
    SendAction(QVRiiAction::Timeout);
    return;
  }
  UpdateTimerTexts();
}

void YorvoKitRiiPopup::OnApplicationPause(bool paused) {
  if (!isShowing) return;
  if (paused) {
    _isPaused = true;
  } else {
    _isPaused = false;
    _shouldSkipUpdate = true;
  }
}

void YorvoKitRiiPopup::VisitFields(engine::FieldVisitor& v) {
  engine::Component::VisitFields(v);
  v.Field("popupRoot", popupRoot);
  v.Field("iconRoot", iconRoot);
  v.Field("popupDynamicLayoutBuilder", popupDynamicLayoutBuilder);
  v.Field("iconDynamicLayoutBuilder", iconDynamicLayoutBuilder);
}

}  // namespace YorvoKitInternal
