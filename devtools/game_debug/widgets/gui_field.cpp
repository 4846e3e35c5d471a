/*
 * Keeps the edited text in the widget between GUI passes and hands it to the commands when the
 * button is clicked. Init sets the texts and GUIStyleConstruct the styles; Draw then shows the
 * field, takes over the edit and runs the commands once the layout is closed.
 */
#include "devtools/game_debug/widgets/gui_field.hpp"

#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/widgets/widget_styles.hpp"
#include "engine/core/args.hpp"
#include "engine/ui/immediate/immediate_gui.hpp"

namespace Quelvar::Core::GameDebug {

void GUIField::Init(const std::vector<std::any>& parameters) {
  nameButton = WidgetStyles::TextAt("GUIField", parameters, 0);
  nameField = WidgetStyles::TextAt("GUIField", parameters, 1);
  // The third parameter is optional, so its presence is tested here; TextAt would log an error for
  // a missing one.
  if (parameters.size() >= 3) {
    std::string start = WidgetStyles::TextAt("GUIField", parameters, 2);
    if (!start.empty()) text = std::move(start);
  }
}

void GUIField::GUIStyleConstruct() {
  styleLabel = WidgetStyles::Copy(GUISkin.label, Width(), engine::TextAnchor::LowerLeft);
  // Field and button split the caption's width: on a screen 1080 pixels wide the caption gets 540
  // and each of them 270.
  styleField = WidgetStyles::Copy(GUISkin.textField, Width() * 0.5f, engine::TextAnchor::MiddleLeft);
  styleButton = WidgetStyles::Copy(GUISkin.button, Width() * 0.5f, engine::TextAnchor::MiddleCenter);
  borderStyle = WidgetStyles::Border();
}

void GUIField::Draw() {
  auto& gui = engine::ImmediateGui::Current();
  gui.BeginVertical();
  gui.Label(nameField, styleLabel);
  gui.BeginHorizontal(borderStyle);
  text = gui.TextField(text, styleField);
  const bool clicked = gui.Button(nameButton, styleButton);
  gui.EndHorizontal();
  gui.EndVertical();
  if (clicked) {
    const engine::Args args = engine::Args::Of(text);
    const auto commands = listCmdActions;
    for (const auto& cmd : commands) {
      if (cmd) cmd->ForceExecute(&args);
    }
    text.clear();  // not reached when a command throws: the field keeps its text
  }
}

}  // namespace Quelvar::Core::GameDebug
