/*
 * Supplies the sizes shared by the debug widgets and the empty defaults they override.
 */
#include "devtools/game_debug/widgets/gui_body.hpp"

#include "devtools/game_debug/cmd_event.hpp"
#include "engine/core/screen.hpp"

namespace Quelvar::Core::GameDebug {

float GUIBody::Width() { return static_cast<float>(engine::Screen::Width()) * 0.5f; }

float GUIBody::Height() {
  const float h = static_cast<float>(engine::Screen::Height());
  // Grows with the square of the screen height: 1920 gives 96 pixels, 960 gives 24.
  return h * h / 38400.0f;
}

void GUIBody::Init(const std::vector<std::any>&) {}

void GUIBody::GUIStyleConstruct() {}

void GUIBody::Init(const std::vector<std::shared_ptr<CmdEvent>>& cmdActions, const engine::GuiSkin& guiSkin) {
  listCmdActions = cmdActions;
  // The skin must be in place before GUIStyleConstruct, whose overrides copy their styles from it.
  GUISkin = guiSkin;
  GUIStyleConstruct();
}

void GUIBody::Draw() {}

}  // namespace Quelvar::Core::GameDebug
