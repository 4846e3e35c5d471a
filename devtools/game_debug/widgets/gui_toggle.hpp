#pragma once
// A debug widget: a caption over the current value (True in green, False in red) and a button; a
// click flips the value and runs every command with the new value as the one argument.

#include "devtools/game_debug/widgets/gui_body.hpp"

namespace Quelvar::Core::GameDebug {

class GUIToggle : public GUIBody {
 public:
  GUIToggle() = default;
  // [0] the button's text, [1] the caption, [2] the starting value (a boolean).
  explicit GUIToggle(const std::vector<std::any>& parameters) { GUIToggle::Init(parameters); }

  bool value = false;
  std::string nameToggle;
  std::string nameField;
  engine::GuiStyle styleToggle;
  engine::GuiStyle styleButton;
  engine::GuiStyle borderStyle;
  engine::GuiStyle styleLabel;

  using GUIBody::Init;
  void Init(const std::vector<std::any>& parameters) override;
  void GUIStyleConstruct() override;
  void Draw() override;

 private:
  void FollowValue();
};

}  // namespace Quelvar::Core::GameDebug
