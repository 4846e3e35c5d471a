/*
 * Shows a boolean as coloured text and flips it on a click before telling the commands. The member
 * value drives both the drawn word and, through FollowValue, the colour, so code that changes
 * value after the styles are built must call FollowValue too.
 */
#include "devtools/game_debug/widgets/gui_toggle.hpp"

#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/widgets/widget_styles.hpp"
#include "engine/core/args.hpp"
#include "engine/ui/immediate/immediate_gui.hpp"

namespace Quelvar::Core::GameDebug {

void GUIToggle::Init(const std::vector<std::any>& parameters) {
  nameToggle = WidgetStyles::TextAt("GUIToggle", parameters, 0);
  nameField = WidgetStyles::TextAt("GUIToggle", parameters, 1);
  value = WidgetStyles::BoolAt("GUIToggle", parameters, 2);
}

void GUIToggle::FollowValue() {
  styleToggle.normal.textColor = value ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
}

void GUIToggle::GUIStyleConstruct() {
  styleLabel = WidgetStyles::Copy(GUISkin.label, Width(), engine::TextAnchor::LowerLeft);
  styleToggle = WidgetStyles::Copy(GUISkin.label, Width() * 0.5f, engine::TextAnchor::MiddleLeft);
  styleButton = WidgetStyles::Copy(GUISkin.button, Width() * 0.5f, engine::TextAnchor::MiddleCenter);
  borderStyle = WidgetStyles::Border();
  // Must come after styleToggle is copied, since the copy brings back the skin's label colour.
  FollowValue();
}

void GUIToggle::Draw() {
  auto& gui = engine::ImmediateGui::Current();
  gui.BeginVertical();
  gui.Label(nameField, styleLabel);
  gui.BeginHorizontal(borderStyle);
  gui.Label(value ? "True" : "False", styleToggle);
  const bool clicked = gui.Button(nameToggle, styleButton);
  gui.EndHorizontal();
  gui.EndVertical();
  if (clicked) {
    // Flipped before the commands run, so one that reads value sees the new state. The word drawn
    // above is still the old one; the next Draw shows the change.
    value = !value;
    FollowValue();
    const engine::Args args = engine::Args::Of(value);
    const auto commands = listCmdActions;
    for (const auto& cmd : commands) {
      if (cmd) cmd->ForceExecute(&args);
    }
  }
}

}  // namespace Quelvar::Core::GameDebug
