#pragma once
// A debug widget: a caption over a text field and a button; a click runs every command with the
// field's text as the one argument, then empties the field.

#include "devtools/game_debug/widgets/gui_body.hpp"

namespace Quelvar::Core::GameDebug {

class GUIField : public GUIBody {
 public:
  GUIField() = default;
  // [0] the button's text, [1] the caption, [2] (optional, when not empty) the starting text.
  explicit GUIField(const std::vector<std::any>& parameters) { GUIField::Init(parameters); }

  std::string text;
  std::string nameButton;
  std::string nameField;
  engine::GuiStyle styleField;
  engine::GuiStyle styleButton;
  engine::GuiStyle borderStyle;
  engine::GuiStyle styleLabel;

  using GUIBody::Init;
  void Init(const std::vector<std::any>& parameters) override;
  void GUIStyleConstruct() override;
  void Draw() override;
};

}  // namespace Quelvar::Core::GameDebug
