#pragma once
// Closes the settings fold-out silently when the primary pointer goes down anywhere outside the
// interface: neither the screen's own UI ray caster nor the debug interface's (set in development
// builds, asked for at its start; absent otherwise) finds an element under it. A component of the screen's canvas object.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "framework/ui/debug_tools_holder.hpp"
#include "shell/fold_out/settings_button.hpp"

class SettingsButtonCloser : public engine::Component, public Quelvar::Core::Ui::DebugToolsHolder {
 public:
  // False for an absent ray caster; else whether it finds an element at the pointer's position.
  static bool RaycastToUI(engine::GraphicRaycaster* raycaster, engine::Vector2 screenPosition);

  // A development build's tools: the closer keeps the debug interface's ray caster.
  void SetDebugTools(engine::Handle<Quelvar::Core::Ui::UiPanelBase> debugPanel,
                     engine::Handle<engine::GraphicRaycaster> debugRaycaster) override;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<GameModes::Sliced::Core::UI::SettingsButton> _settingsButton;
  engine::Handle<GameModes::Sliced::Core::UI::SettingsButton> _settingsButtonAmazon;
  engine::Handle<engine::GraphicRaycaster> _debugRaycaster;
  engine::Handle<engine::GraphicRaycaster> _raycaster;

 protected:
  void Awake() override;
  void Start() override { RequestDebugTools(); }
  void Update() override;
};
