#pragma once
// The support dialog ("Support"): the publisher kit's support page, the publisher's privacy page,
// and a button that withdraws consent where consent rules apply. Fades in and out over 0.2 s. The
// panel scene owns it; the game's panel manager shows and unloads it.

#include "engine/core/handle.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/ui/ui_panel_base.hpp"

class SupportPanel : public Quelvar::Core::Ui::UiPanelBase {
 public:
  static constexpr const char* kPanelName = "Support";
  static constexpr float kFadeSeconds = 0.2f;

  void Init() override;
  void Close();
  void Support();
  void PrivacyPolicy();
  void WithdrawConsent();
  void InvokeVibration();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::CanvasGroup> _canvasGroup;
  engine::Handle<engine::GameObject> _supportButton;
  engine::Handle<engine::GameObject> _withdrawConsent;
};
