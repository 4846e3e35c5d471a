#include "framework/call_event/call_event.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "framework/call_event/call_event_config.hpp"

namespace Quelvar::Core::CallEvent {

CallEvent::InitEvent CallEvent::OnInit;
CallEvent::ExecuteEvent CallEvent::OnExecute;
CallEvent::InitEvent CallEvent::OnDeInit;

bool CallEvent::Handler::IsAlive() const { return wrapsPlain_ ? (!plain_ || plain_.IsAlive()) : withArgs_.IsAlive(); }

void CallEvent::Handler::operator()(const engine::Args* value) const {
  if (wrapsPlain_) {
    if (plain_ && plain_.IsAlive()) plain_();
    return;
  }
  if (withArgs_ && withArgs_.IsAlive()) withArgs_(value);
}

void CallEvent::CallEventDispatcherInit(const CallEventConfig& config) {
  m_nameEvent = config.Name;
  m_descriptionEvent = config.Description;
  m_isActiveEvent = config.IsActive;
}

void CallEvent::AppendAction(const std::string& code, Handler handler) {
  codeName = code;
  listActions.push_back(std::move(handler));
  ++m_listActionsChanges;
}

std::shared_ptr<CallEvent> CallEvent::Self() {
  auto self = weak_from_this().lock();
  if (!self) engine::Log::Error("CALL EVENT: a registration for code " + codeName + " is not held by a std::shared_ptr and cannot be filed");
  return self;
}

void CallEvent::Init(const std::string& code, PlainAction action) {
  AppendAction(code, Handler(std::move(action)));
  if (auto self = Self()) OnInit.Invoke(code, self);
}

void CallEvent::Init(const std::string& code, ArgsAction action) {
  AppendAction(code, Handler(std::move(action)));
  if (auto self = Self()) OnInit.Invoke(code, self);
}

void CallEvent::Add(const std::string& code, ArgsAction action) { CallEvent::Init(code, std::move(action)); }
void CallEvent::Add(const std::string& code, PlainAction action) { CallEvent::Init(code, std::move(action)); }

void CallEvent::DeInit() {
  if (auto self = Self()) OnDeInit.Invoke(codeName, self);
}

void CallEvent::Execute(const std::string& code, const std::string& messageExecute) {
  OnExecute.Invoke(code, nullptr, messageExecute);
}

void CallEvent::Execute(const std::string& code, const std::string& messageExecute, const engine::Args& value) {
  OnExecute.Invoke(code, &value, messageExecute);
}

void CallEvent::ForceExecute(const engine::Args* value) {
  // An index walk that checks the list's change count before each step (and after the last): the
  // list may grow while a handler runs, and a range loop over it would read freed memory.
  struct WalkGuard {
    int& walks;
    explicit WalkGuard(int& w) : walks(w) { ++walks; }
    ~WalkGuard() { --walks; }
  };
  bool sawDead = false;
  {
    WalkGuard guard(m_walks);
    const std::uint64_t changes = m_listActionsChanges;
    for (std::size_t i = 0;; ++i) {
      if (m_listActionsChanges != changes) {
        throw std::logic_error("Collection was modified; enumeration operation may not execute.");
      }
      if (i >= listActions.size()) break;
      Handler handler = listActions[i];  // a copy: the handler may append to the list it stands in
      if (!handler.IsSet()) continue;
      if (!handler.IsAlive()) {
        sawDead = true;
        continue;
      }
      handler(value);
    }
  }
  // Handlers whose owners died are dropped once no walk of this list is under way; dropping them is
  // housekeeping, not a change a walk must see.
  if (sawDead && m_walks == 0) {
    listActions.erase(std::remove_if(listActions.begin(), listActions.end(),
                                     [](const Handler& h) { return h.IsSet() && !h.IsAlive(); }),
                      listActions.end());
  }
}

void CallEvent::ResetStatics() {
  OnInit.Clear();
  OnExecute.Clear();
  OnDeInit.Clear();
}

}  // namespace Quelvar::Core::CallEvent
