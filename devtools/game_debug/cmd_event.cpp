/*
 * Raises the debug bus's three static events for registrations and callers. Create builds a
 * registration in shared ownership and runs Init, which appends the action and then announces the
 * registration through OnInit; DeInit announces its removal through OnDeInit. The static Execute
 * forms need no registration at hand: they raise OnExecute with a code, and the subscribers decide
 * what runs.
 */
#include "devtools/game_debug/cmd_event.hpp"

namespace Quelvar::Core::GameDebug {

CmdEvent::CmdInitEvent CmdEvent::OnInit;
CmdEvent::ExecuteEvent CmdEvent::OnExecute;
CmdEvent::CmdInitEvent CmdEvent::OnDeInit;

std::shared_ptr<CmdEvent> CmdEvent::Create(const std::string& code, ArgsAction action, const std::shared_ptr<GUIBody>& body) {
  auto ev = std::make_shared<CmdEvent>();
  ev->Init(code, std::move(action));
  ev->guiBody = body;
  return ev;
}

std::shared_ptr<CmdEvent> CmdEvent::Create(const std::string& code, PlainAction action, const std::shared_ptr<GUIBody>& body) {
  auto ev = std::make_shared<CmdEvent>();
  ev->guiBody = body;
  ev->Init(code, std::move(action));
  return ev;
}

std::shared_ptr<CmdEvent> CmdEvent::CmdSelf() { return std::static_pointer_cast<CmdEvent>(Self()); }

void CmdEvent::CallEventDispatcherInit(const Quelvar::Core::CallEvent::CallEventConfig& config) {
  Base::CallEventDispatcherInit(config);
}

void CmdEvent::Init(const std::string& code, PlainAction action) {
  // Appended before OnInit is raised, so a subscriber already finds the action in the
  // registration.
  AppendAction(code, Handler(std::move(action)));
  if (auto self = CmdSelf()) OnInit.Invoke(code, self);
}

void CmdEvent::Init(const std::string& code, ArgsAction action) {
  AppendAction(code, Handler(std::move(action)));
  if (auto self = CmdSelf()) OnInit.Invoke(code, self);
}

void CmdEvent::Add(const std::string& code, ArgsAction action) { CmdEvent::Init(code, std::move(action)); }
void CmdEvent::Add(const std::string& code, PlainAction action) { CmdEvent::Init(code, std::move(action)); }

void CmdEvent::DeInit() {
  if (auto self = CmdSelf()) OnDeInit.Invoke(codeName, self);
}

void CmdEvent::Execute(const std::string& code, const std::string& messageExecute) {
  OnExecute.Invoke(code, nullptr, messageExecute);
}

void CmdEvent::Execute(const std::string& code, const std::string& messageExecute, const engine::Args& value) {
  // The address is that of the caller's value, so a subscriber may rely on it only during this
  // call.
  OnExecute.Invoke(code, &value, messageExecute);
}

void CmdEvent::ResetStatics() {
  OnInit.Clear();
  OnExecute.Clear();
  OnDeInit.Clear();
}

}  // namespace Quelvar::Core::GameDebug
