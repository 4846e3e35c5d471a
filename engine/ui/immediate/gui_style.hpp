#pragma once
// How one immediate-mode widget looks: fixed size (0: sized by its content), font and font size,
// text alignment, padding and margin, and per state the background and text colours. A value type:
// a widget copies a skin's style and changes what it needs.

#include <memory>
#include <string>

#include "engine/core/math/color.hpp"
#include "engine/ui/text/text_types.hpp"

namespace engine {

class Font;

// Distances from a rectangle's edges, in pixels.
struct GuiRectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  GuiRectOffset() = default;
  GuiRectOffset(float l, float r, float t, float b) : left(l), right(r), top(t), bottom(b) {}
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

// The look of a widget in one state.
struct GuiStyleState {
  Color background = Color::Clear();
  Color textColor = Color::White();
};

struct GuiStyle {
  std::string name;
  std::shared_ptr<Font> font;  // nullptr: the text engine's default font
  int fontSize = 14;
  float fixedWidth = 0;   // 0: the content's width plus the padding
  float fixedHeight = 0;  // 0: one line of text plus the padding
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  GuiRectOffset padding;  // between the widget's edge and its content (a group's: its children)
  GuiRectOffset margin;   // around the widget, inside its group
  GuiStyleState normal;
  GuiStyleState hover;    // the pointer is over it
  GuiStyleState active;   // pressed
  GuiStyleState focused;  // a text field taking keys
  // A line of a box around the widget: colour and width in pixels (0: none).
  Color borderColor = Color::Clear();
  float borderWidth = 0;
};

}  // namespace engine
