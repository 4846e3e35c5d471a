/*
 * Shows start-up progress on a slider by subscribing to the preloader's progress event. The
 * listening flag keeps Init, SetProgress and OnDestroy in step, so the handler is added once and
 * removed once per subscription.
 */
#include "shell/startup/loading_screen_panel.hpp"

#include <algorithm>

#include "engine/core/field_visitor.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/preloader.hpp"

namespace UI {

namespace {
engine::Event<float>::Handler Listener(LoadingScreenPanel* panel) {
  return engine::Event<float>::Handler::Bind(panel, &LoadingScreenPanel::SetProgress);
}
}  // namespace

void LoadingScreenPanel::Init() {
  UiPanelBase::Init();
  SetProgress(0.0f);
  if (!_listening) {
    ::Preloader::ChangeProgress.Add(Listener(this));
    _listening = true;
  }
}

void LoadingScreenPanel::SetProgress(float val) {
  const float shown = std::clamp(val, kFloor, 1.0f);
  if (engine::Slider* bar = _fillImage.Get()) bar->SetValue(shown);
  // The exact comparison works because clamp returns the bound itself: 1.2 becomes 1.0 and ends
  // the subscription, while 0.99 keeps it.
  if (shown == 1.0f) Unsubscribe();
}

void LoadingScreenPanel::Support() { YorvoKit::OpenSupportPage(""); }

void LoadingScreenPanel::OnDestroy() { Unsubscribe(); }

void LoadingScreenPanel::Unsubscribe() {
  if (!_listening) return;
  _listening = false;
  ::Preloader::ChangeProgress.Remove(Listener(this));
}

void LoadingScreenPanel::VisitFields(engine::FieldVisitor& v) {
  UiPanelBase::VisitFields(v);
  v.Field("_fillImage", _fillImage);
  v.Field("_supportButton", _supportButton);
}

}  // namespace UI
