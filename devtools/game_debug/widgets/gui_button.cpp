/*
 * Turns two text parameters and the skin into a captioned button that fires the attached commands.
 * Init reads the texts, GUIStyleConstruct copies the styles, and Draw uses both in each GUI pass.
 */
#include "devtools/game_debug/widgets/gui_button.hpp"

#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/widgets/widget_styles.hpp"
#include "engine/ui/immediate/immediate_gui.hpp"

namespace Quelvar::Core::GameDebug {

void GUIButton::Init(const std::vector<std::any>& parameters) {
  nameButton = WidgetStyles::TextAt("GUIButton", parameters, 0);
  nameField = WidgetStyles::TextAt("GUIButton", parameters, 1);
}

void GUIButton::GUIStyleConstruct() {
  styleLabel = WidgetStyles::Copy(GUISkin.label, Width(), engine::TextAnchor::LowerLeft);
  styleButton = WidgetStyles::Copy(GUISkin.button, Width(), engine::TextAnchor::MiddleCenter);
  borderStyle = WidgetStyles::Border();
}

void GUIButton::Draw() {
  auto& gui = engine::ImmediateGui::Current();
  gui.BeginVertical();
  gui.Label(nameField, styleLabel);
  gui.BeginHorizontal(borderStyle);
  const bool clicked = gui.Button(nameButton, styleButton);
  gui.EndHorizontal();
  gui.EndVertical();
  // The commands run only after both layout groups are closed, so one that throws does not leave
  // the GUI pass with open groups.
  if (clicked) {
    const auto commands = listCmdActions;  // a command may change the list
    for (const auto& cmd : commands) {
      if (cmd) cmd->ForceExecute(nullptr);
    }
  }
}

}  // namespace Quelvar::Core::GameDebug
