#pragma once
// The loading panel ("LoadingScreen"): a bar that follows start-up's progress (never shown emptier
// than 0.058; it stops listening once it shows 1) and a support button. The panel scene owns it; the
// panel manager shows it at start-up and unloads it when the mode's screen replaces it.

#include "engine/core/handle.hpp"
#include "engine/ui/selectables/slider.hpp"
#include "framework/ui/ui_panel_base.hpp"

namespace UI {

class LoadingScreenPanel : public Quelvar::Core::Ui::UiPanelBase {
 public:
  static constexpr float kFloor = 0.058f;

  // The base's Init, the bar at its floor, then listening to start-up's progress. The subscription
  // is bound to the panel: a panel unloaded before the bar reached 1 hears nothing more.
  void Init() override;
  void SetProgress(float val);
  // The publisher's support page; its answer is not used.
  void Support();

  bool IsListening() const { return _listening; }

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::Slider> _fillImage;
  engine::Handle<engine::GameObject> _supportButton;

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  bool _listening = false;
};

}  // namespace UI
