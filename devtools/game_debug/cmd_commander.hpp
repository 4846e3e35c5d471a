#pragma once
// The debug command registry: the call-event registry bound to the debug bus's static events, with
// its configs from "DebugConfigs/". Filing, dispatch, warnings and removal are those of the
// call-event registry. Bound only between MainConstruct and its destruction; waking unbinds it.

#include <memory>
#include <string>
#include <unordered_map>

#include "devtools/game_debug/cmd_event.hpp"
#include "framework/call_event/call_event_maintenance.hpp"

namespace Quelvar::Core::GameDebug {

class CmdCommander : public Quelvar::Core::CallEvent::CallEventMaintenance {
 public:
  // Set in the editor; read by nothing.
  bool isShowLogsInConsole = false;

  // Takes (or adds) the debug informer, empties the registry and keeps the object across scenes.
  void Construct() override;
  // Subscribes Init, Execute and DeInit(code, event) to the debug static events.
  void Events() override;
  void DeEvents() override;

  const std::unordered_map<std::string, std::shared_ptr<EventList>>& DictionaryActions() const { return dictionaryActions; }
  // Does nothing.
  void DebugMessage(const std::string& message);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  CmdEvent::CmdInitEvent::Handler m_onCmdInit;
  CmdEvent::ExecuteEvent::Handler m_onCmdExecute;
  CmdEvent::CmdInitEvent::Handler m_onCmdDeInit;
};

}  // namespace Quelvar::Core::GameDebug
