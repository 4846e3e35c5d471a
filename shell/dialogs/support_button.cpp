/*
 * Opens the support dialog and hides the promo slot for as long as the dialog is up.
 * OpenSupportScreen notes whether the promo was showing, hides it and subscribes to the manager's
 * unload event; OnSceneUnloaded uses that note to decide whether to show it again. The subscribed_
 * flag marks that a dialog opened from here is still awaited.
 */
#include "shell/dialogs/support_button.hpp"

#include "shell/dialogs/support_panel.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/preloader.hpp"

void SupportButton::OpenSupportScreen() {
  GameUIManager* manager = Preloader::GameUIManager.get();
  if (!manager) return;
  if (subscribed_ || manager->IsLoading(SupportPanel::kPanelName) || manager->IsShowed(SupportPanel::kPanelName)) return;
  Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
  GameModes::Sliced::Core::YorvoPromoWrapper* promo = _yorvoPromoWrapper.Get();
  // Must be read before HideYorvoPromo, or the note would describe the slot after it was hidden.
  _promoWasShowing = promo && promo->IsShowing();
  if (promo) promo->HideYorvoPromo();
  manager->OnSceneUnloaded.Add(this, &SupportButton::OnSceneUnloaded);
  subscribed_ = true;
  manager->ShowUiPanel(SupportPanel::kPanelName, false);
}

void SupportButton::OnSceneUnloaded(std::string panelName) {
  // The event reports other panels too, so the subscription stays until the support dialog itself
  // is unloaded.
  if (panelName != SupportPanel::kPanelName) return;
  Unsubscribe();
  GameUIManager* manager = Preloader::GameUIManager.get();
  const std::string top = manager && manager->PanelName() ? *manager->PanelName() : std::string();
  // The promo returns only over a bare screen or "MenuSliced"; with another panel on top it stays
  // hidden.
  if (_promoWasShowing && (top.empty() || top == "MenuSliced")) {
    if (auto* promo = _yorvoPromoWrapper.Get()) promo->ShowYorvoPromo();
  }
}

void SupportButton::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The handler is bound to the same object and method as in OpenSupportScreen, so that Remove can
  // match it. The manager may already be gone, in which case only the flag is cleared.
  if (GameUIManager* manager = Preloader::GameUIManager.get()) manager->OnSceneUnloaded.Remove(engine::Event<std::string>::Handler::Bind(this, &SupportButton::OnSceneUnloaded));
}
