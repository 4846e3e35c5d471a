/*
 * Ties the skip button's interactable flag to two call events that are registered in Start() and
 * held by the component.
 */
#include "shell/screen/buttons_input_enabler.hpp"

#include "engine/core/field_visitor.hpp"
#include "shell/type_call_event_commands.hpp"

namespace Game::Ui {

using Quelvar::Core::CallEvent::CallEvent;

void ButtonsInputEnabler::VisitFields(engine::FieldVisitor& v) { v.Field("_skipButton", _skipButton); }

void ButtonsInputEnabler::Start() {
  auto on = [this](const char* code, void (ButtonsInputEnabler::*method)()) {
    auto event = std::make_shared<CallEvent>();
    event->Init(code, CallEvent::PlainAction::Bind(this, method));
    // Kept in a member so that the events outlive Start().
    _callEvents.push_back(std::move(event));
  };
  on(TypeCallEventCommands::StartLevel, &ButtonsInputEnabler::EnableInput);
  on(TypeCallEventCommands::CompleteLevel, &ButtonsInputEnabler::DisableInput);
}

void ButtonsInputEnabler::EnableInput() {
  // An unassigned or vanished button is passed over, so either event may arrive without one.
  if (auto* button = _skipButton.Get()) button->SetInteractable(true);
}

void ButtonsInputEnabler::DisableInput() {
  if (auto* button = _skipButton.Get()) button->SetInteractable(false);
}

}  // namespace Game::Ui
