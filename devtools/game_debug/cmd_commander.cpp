/*
 * Routes the debug bus's static events into the inherited call-event registry. Construct prepares
 * the object, while Events wraps the registry's Init, Execute and DeInit in handlers bound to this
 * object and subscribes them. DeEvents takes the same three off again, so the stored handlers are
 * the only record here of what is subscribed.
 */
#include "devtools/game_debug/cmd_commander.hpp"

#include "devtools/game_debug/cmd_informer.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace Quelvar::Core::GameDebug {

void CmdCommander::Construct() {
  // The debug informer only: a plain call-event informer on the same object would load the game's codes.
  CmdInformer* informer = GetComponent<CmdInformer>();
  if (informer == nullptr) informer = GetGameObject().AddComponent<CmdInformer>();
  m_callEventInformer = engine::Handle<Quelvar::Core::CallEvent::CallEventInformer>(informer);
  dictionaryActions.clear();
  GetWorld().DontDestroyOnLoad(&GetGameObject());
}

void CmdCommander::Awake() { DeEvents(); }

void CmdCommander::Events() {
  // Unsubscribes first, because the assignments below replace the stored handlers; a second call
  // would otherwise leave the earlier ones subscribed and out of reach of DeEvents.
  DeEvents();
  m_onCmdInit = CmdEvent::CmdInitEvent::Handler([this](const std::string& code, const std::shared_ptr<CmdEvent>& ev) {
                  Init(code, ev);
                }).BoundTo(this);
  m_onCmdExecute = CmdEvent::ExecuteEvent::Handler([this](const std::string& code, const engine::Args* args, const std::string& msg) {
                     Execute(code, args, msg);
                   }).BoundTo(this);
  m_onCmdDeInit = CmdEvent::CmdInitEvent::Handler([this](const std::string& code, const std::shared_ptr<CmdEvent>& ev) {
                    CallEventMaintenance::DeInit(code, ev);
                  }).BoundTo(this);
  CmdEvent::OnInit += m_onCmdInit;
  CmdEvent::OnExecute += m_onCmdExecute;
  CmdEvent::OnDeInit += m_onCmdDeInit;
}

void CmdCommander::DeEvents() {
  // An empty handler means nothing was subscribed, so a call before Events or a second call in a
  // row changes nothing.
  if (m_onCmdInit) CmdEvent::OnInit -= m_onCmdInit;
  if (m_onCmdExecute) CmdEvent::OnExecute -= m_onCmdExecute;
  if (m_onCmdDeInit) CmdEvent::OnDeInit -= m_onCmdDeInit;
  m_onCmdInit = {};
  m_onCmdExecute = {};
  m_onCmdDeInit = {};
}

void CmdCommander::DebugMessage(const std::string&) {}

void CmdCommander::VisitFields(engine::FieldVisitor& v) { v.Field("isShowLogsInConsole", isShowLogsInConsole); }

}  // namespace Quelvar::Core::GameDebug
