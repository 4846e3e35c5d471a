#pragma once
// The set of styles that immediate-mode widgets copy theirs from: a plain label, a button, a text
// field, a toggle and a box (a group's background). A value type; Default() is the engine's look.

#include "engine/ui/immediate/gui_style.hpp"

namespace engine {

struct GuiSkin {
  GuiStyle box;
  GuiStyle label;
  GuiStyle button;
  GuiStyle textField;
  GuiStyle toggle;

  static GuiSkin Default() {
    GuiSkin skin;
    const Color text{0.9f, 0.9f, 0.9f, 1};
    skin.box.name = "box";
    skin.box.normal.background = Color(0.1f, 0.1f, 0.1f, 0.8f);
    skin.box.padding = {4, 4, 4, 4};
    skin.label.name = "label";
    skin.label.normal.textColor = text;
    skin.label.padding = {2, 2, 2, 2};
    skin.button.name = "button";
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.button.padding = {6, 6, 3, 3};
    skin.button.margin = {2, 2, 2, 2};
    skin.button.normal = {Color(0.3f, 0.3f, 0.3f, 1), text};
    skin.button.hover = {Color(0.4f, 0.4f, 0.4f, 1), Color::White()};
    skin.button.active = {Color(0.2f, 0.2f, 0.2f, 1), Color::White()};
    skin.button.borderColor = Color(0.6f, 0.6f, 0.6f, 1);
    skin.button.borderWidth = 1;
    skin.textField.name = "textfield";
    skin.textField.alignment = TextAnchor::MiddleLeft;
    skin.textField.padding = {4, 4, 3, 3};
    skin.textField.margin = {2, 2, 2, 2};
    skin.textField.normal = {Color(0.05f, 0.05f, 0.05f, 1), text};
    skin.textField.hover = {Color(0.1f, 0.1f, 0.1f, 1), text};
    skin.textField.focused = {Color(0.1f, 0.1f, 0.15f, 1), Color::White()};
    skin.textField.borderColor = Color(0.5f, 0.5f, 0.5f, 1);
    skin.textField.borderWidth = 1;
    skin.toggle = skin.label;
    skin.toggle.name = "toggle";
    skin.toggle.padding = {2, 2, 2, 2};
    skin.toggle.margin = {2, 2, 2, 2};
    return skin;
  }
};

}  // namespace engine
