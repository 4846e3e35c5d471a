/*
 * Builds the widgets' styles and reads their loosely typed parameters, replacing a bad one with a
 * default and a logged error instead of throwing.
 */
#include "devtools/game_debug/widgets/widget_styles.hpp"

#include "devtools/game_debug/widgets/gui_body.hpp"
#include "engine/core/log.hpp"

namespace Quelvar::Core::GameDebug::WidgetStyles {

engine::GuiStyle Copy(const engine::GuiStyle& from, float width, engine::TextAnchor alignment) {
  engine::GuiStyle s = from;
  // Fixed at the screen height of this moment; a later change of size shows only when the style is
  // copied again.
  s.fixedHeight = GUIBody::Height();
  s.fontSize = 52;
  s.fixedWidth = width;
  s.alignment = alignment;
  return s;
}

engine::GuiStyle Border() {
  engine::GuiStyle s;
  s.padding = {10, 10, 0, 0};
  return s;
}

std::string TextAt(const char* widget, const std::vector<std::any>& parameters, std::size_t index) {
  if (index < parameters.size()) {
    // The pointer form of any_cast gives null on another type instead of throwing. Two types are
    // tried because a string literal put into std::any is held as const char*; a null pointer
    // counts as empty text, with no error.
    if (const auto* s = std::any_cast<std::string>(&parameters[index])) return *s;
    if (const auto* c = std::any_cast<const char*>(&parameters[index])) return *c != nullptr ? std::string(*c) : std::string();
  }
  engine::Log::Error(std::string(widget) + ": parameter " + std::to_string(index) + (index < parameters.size() ? " is not text" : " is missing") + "; empty text is used");
  return {};
}

bool BoolAt(const char* widget, const std::vector<std::any>& parameters, std::size_t index) {
  if (index < parameters.size()) {
    // The type must match exactly: an int 1 is refused with an error and gives false.
    if (const auto* b = std::any_cast<bool>(&parameters[index])) return *b;
  }
  engine::Log::Error(std::string(widget) + ": parameter " + std::to_string(index) + (index < parameters.size() ? " is not a boolean" : " is missing") + "; false is used");
  return false;
}

}  // namespace Quelvar::Core::GameDebug::WidgetStyles
