#pragma once
// The base of the debug widgets drawn with the immediate-mode GUI: the skin whose styles a widget
// copies and the debug commands it runs when used. A plain class in shared ownership; it owns its
// commands, which refer back to it without owning it.

#include <any>
#include <memory>
#include <vector>

#include "engine/ui/immediate/gui_skin.hpp"

namespace Quelvar::Core::GameDebug {

class CmdEvent;

class GUIBody {
 public:
  virtual ~GUIBody() = default;

  engine::GuiSkin GUISkin;
  std::vector<std::shared_ptr<CmdEvent>> listCmdActions;

  // Half the screen width, in pixels.
  static float Width();
  // H / (1920 / H * 20), that is H * H / 38400, for the screen height H in pixels.
  static float Height();

  // The widget's constructor parameters; the base takes none.
  virtual void Init(const std::vector<std::any>& parameters);
  // Builds the widget's styles from the skin and the screen size of this moment; the base has none.
  virtual void GUIStyleConstruct();
  // Stores the commands and the skin, then builds the styles.
  virtual void Init(const std::vector<std::shared_ptr<CmdEvent>>& cmdActions, const engine::GuiSkin& guiSkin);
  // Draws the widget in the current GUI pass; the base draws nothing.
  virtual void Draw();
};

}  // namespace Quelvar::Core::GameDebug
