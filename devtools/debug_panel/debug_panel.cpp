/*
 * Turns the panel's operations into commands on CmdEvent and keeps no level state of its own.
 * Three of them send just a command type, while SetLevel adds the number that ReadLevel gets from
 * the input field. Text that is not a number still fires, as level 0.
 */
#include "devtools/debug_panel/debug_panel.hpp"

#include <charconv>

#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/type_debug_commands.hpp"
#include "engine/core/args.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"

namespace Quelvar::Core::GameDebug {

void DebugPanel::Start() {
  // Only the canvas camera; the panel base's Init is not called here.
  if (auto* canvas = GetGameObject().GetComponentInChildren<engine::Canvas>(true)) canvas->SetWorldCamera(engine::Camera::Main());
}

void DebugPanel::NextLevel() { CmdEvent::Execute(TypeDebugCommands::NextLevel, ""); }
void DebugPanel::PrevLevel() { CmdEvent::Execute(TypeDebugCommands::PrevLevel, ""); }
// Sends FillPictures, so what completes the level is the handler of that command.
void DebugPanel::CompleteLevel() { CmdEvent::Execute(TypeDebugCommands::FillPictures, ""); }

void DebugPanel::SetLevel() {
  engine::InputField* field = _inputField.Get();
  if (field == nullptr || field->Text().empty()) return;
  CmdEvent::Execute(TypeDebugCommands::SetLevel, "", engine::Args::Of(ReadLevel(field->Text())));
}

std::int32_t DebugPanel::ReadLevel(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars takes a minus sign but refuses a plus, so "+5" has to lose its sign first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops at the a and gives 0, as does 3000000000, which
  // does not fit.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void DebugPanel::VisitFields(engine::FieldVisitor& v) {
  UiPanelBase::VisitFields(v);
  v.Field("_inputField", _inputField);
}

}  // namespace Quelvar::Core::GameDebug
