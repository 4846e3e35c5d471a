#pragma once
// The shared style rules of the debug widgets: copies of a skin style at the widget height, font 52,
// a width and an alignment; the border style; and reading constructor parameters with a clear error.

#include <any>
#include <string>
#include <vector>

#include "engine/ui/immediate/gui_style.hpp"

namespace Quelvar::Core::GameDebug::WidgetStyles {

engine::GuiStyle Copy(const engine::GuiStyle& from, float width, engine::TextAnchor alignment);
// Padding 10 left and right, nothing else.
engine::GuiStyle Border();
// The text at `index`; an error naming widget and index, and empty text, when it is missing or no text.
std::string TextAt(const char* widget, const std::vector<std::any>& parameters, std::size_t index);
// The boolean at `index`; an error naming widget and index, and false, when it is missing or no boolean.
bool BoolAt(const char* widget, const std::vector<std::any>& parameters, std::size_t index);

}  // namespace Quelvar::Core::GameDebug::WidgetStyles
