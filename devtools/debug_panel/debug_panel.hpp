#pragma once
// The developers' panel: four buttons and an input field that fire level commands on the debug
// command bus (next, previous, fill the picture, jump to the level typed in the field). The buttons
// are wired to the four operations in the panel's scene. Nothing answers these commands unless a
// debug registry is built and handlers are registered.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/ui/selectables/input_field.hpp"
#include "framework/ui/ui_panel_base.hpp"

namespace Quelvar::Core::GameDebug {

class DebugPanel : public Quelvar::Core::Ui::UiPanelBase {
 public:
  engine::Handle<engine::InputField> _inputField;

  void NextLevel();
  void PrevLevel();
  void CompleteLevel();
  // Fires the level number in the field; nothing while the field is empty.
  void SetLevel();

  // The text as a 32-bit integer: optional surrounding spaces and sign, digits only; anything else
  // (out of range included) is 0.
  static std::int32_t ReadLevel(std::string_view text);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace Quelvar::Core::GameDebug
