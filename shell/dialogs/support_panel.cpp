/*
 * Drives a small dialog whose buttons each give a light haptic and then hand over to the publisher
 * kit, the browser or the panel manager. Init fades the canvas group in, and Close fades it out
 * before asking the manager to hide the panel by name; SupportButton waits for the unload reported
 * under that same name.
 */
#include "shell/dialogs/support_panel.hpp"

#include <optional>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/dialogs/privacy_policy.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/preloader.hpp"

void SupportPanel::Init() {
  // Made transparent before the base Init so that the fade starts from 0 and the panel does not
  // flash at full opacity.
  if (auto* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
  UiPanelBase::Init();
  if (auto* group = _canvasGroup.Get()) engine::UiTweens::FadeTo(*group, 1.0f, kFadeSeconds);
  // No answer on consent rules counts as "they do not apply".
  const std::optional<bool> applicable = YorvoKit::isGdprApplicable();
  // has_value is tested first because the optional may be empty; the button shows only for a
  // definite yes.
  if (auto* withdraw = _withdrawConsent.Get()) withdraw->SetActive(applicable.has_value() && *applicable);
}

void SupportPanel::Close() {
  InvokeVibration();
  // Captures nothing and goes through the static manager pointer, so it does not rely on the panel
  // when the fade completes.
  auto hide = [] {
    if (Preloader::GameUIManager) Preloader::GameUIManager->HidePanel(kPanelName);
  };
  if (auto* group = _canvasGroup.Get()) {
    engine::UiTweens::FadeTo(*group, 0.0f, kFadeSeconds).OnComplete(hide);
  } else {
    // With no canvas group there is no fade to wait for, so the panel is hidden at once.
    hide();
  }
}

void SupportPanel::Support() {
  InvokeVibration();
  YorvoKit::OpenSupportPage("");
}

void SupportPanel::PrivacyPolicy() {
  InvokeVibration();
  // The leading :: is needed: inside this class the plain name means the method, not the class
  // that holds the address.
  engine::Application::OpenURL(::PrivacyPolicy::Url());
}

void SupportPanel::WithdrawConsent() {
  InvokeVibration();
  YorvoKit::revokeGdprConsent();
}

void SupportPanel::InvokeVibration() { Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light); }

void SupportPanel::VisitFields(engine::FieldVisitor& v) {
  UiPanelBase::VisitFields(v);
  v.Field("_canvasGroup", _canvasGroup);
  v.Field("_supportButton", _supportButton);
  v.Field("_withdrawConsent", _withdrawConsent);
}
