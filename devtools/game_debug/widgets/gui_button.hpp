#pragma once
// A debug widget: a caption over a button; a click runs every command with no arguments.

#include "devtools/game_debug/widgets/gui_body.hpp"

namespace Quelvar::Core::GameDebug {

class GUIButton : public GUIBody {
 public:
  GUIButton() = default;
  // [0] the button's text, [1] the caption.
  explicit GUIButton(const std::vector<std::any>& parameters) { GUIButton::Init(parameters); }

  std::string nameButton;
  std::string nameField;
  engine::GuiStyle styleButton;
  engine::GuiStyle borderStyle;
  engine::GuiStyle styleLabel;

  using GUIBody::Init;
  void Init(const std::vector<std::any>& parameters) override;
  void GUIStyleConstruct() override;
  void Draw() override;
};

}  // namespace Quelvar::Core::GameDebug
