/*
 * Keeps for each code a shared list of registrations with a change counter, and runs the active
 * ones when the code is fired. Calls arrive through static events, which Events binds to Init,
 * Execute and DeInit. Filing into or removing from an existing list raises its counter, and
 * Execute compares that counter at each step of its walk. MainConstruct loads the configs before
 * it subscribes, because Init turns away a code that has no config.
 */
#include "framework/call_event/call_event_maintenance.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace Quelvar::Core::CallEvent {

void CallEventMaintenance::MainConstruct() {
  Construct();
  if (CallEventInformer* informer = GetCallEventInformer()) informer->Init();
  Events();
}

void CallEventMaintenance::Construct() {
  CallEventInformer* informer = GetComponent<CallEventInformer>();
  if (informer == nullptr) informer = GetGameObject().AddComponent<CallEventInformer>();
  m_callEventInformer = engine::Handle<CallEventInformer>(informer);
  // A second Construct forgets what was filed before; those registrations stay unfiled until their
  // Init or Add runs again.
  dictionaryActions.clear();
  GetWorld().DontDestroyOnLoad(&GetGameObject());
}

bool CallEventMaintenance::Init(const std::string& codeName, const std::shared_ptr<CallEvent>& callEvent) {
  if (!callEvent) return false;
  CallEventInformer* informer = GetCallEventInformer();
  // A missing informer ends like a missing config: an error, false, and nothing filed.
  auto config = informer != nullptr ? informer->GetConfig(codeName) : nullptr;
  if (!config) {
    engine::Log::Error("CALL EVENT: no CallEventConfig for code " + codeName + "; the registration is not filed");
    return false;
  }
  // Runs before the duplicate check, so a repeated Add on a filed object still refreshes its name,
  // description and switch.
  callEvent->CallEventDispatcherInit(*config);
  auto it = dictionaryActions.find(codeName);
  if (it == dictionaryActions.end()) {
    auto list = std::make_shared<EventList>();
    list->events.push_back(callEvent);
    dictionaryActions.emplace(codeName, std::move(list));
    return true;
  }
  // A second Add under the same code finds the object already filed and leaves the list and its
  // counter alone, so a firing reaches the object once.
  if (IsHaveCallEvent(callEvent)) return true;
  it->second->events.push_back(callEvent);
  ++it->second->changes;
  return true;
}

void CallEventMaintenance::DeInit(const std::shared_ptr<CallEvent>& callEvent) {
  for (auto& [code, list] : dictionaryActions) {
    auto found = std::find(list->events.begin(), list->events.end(), callEvent);
    if (found != list->events.end()) {
      list->events.erase(found);
      ++list->changes;
      return;
    }
  }
}

void CallEventMaintenance::DeInit(const std::string& codeName, const std::shared_ptr<CallEvent>& callEvent) {
  auto it = dictionaryActions.find(codeName);
  if (it == dictionaryActions.end()) return;
  EventList& list = *it->second;
  auto found = std::find(list.events.begin(), list.events.end(), callEvent);
  if (found == list.events.end()) return;
  // The list stays in the map even when this empties it, so a later firing of the code walks zero
  // entries and gives no not-found warning.
  list.events.erase(found);
  ++list.changes;
}

// Compares pointers, so two registrations with the same code and handlers are still different
// entries.
bool CallEventMaintenance::IsHaveCallEvent(const std::shared_ptr<CallEvent>& callEvent) const {
  for (const auto& [code, list] : dictionaryActions) {
    if (std::find(list->events.begin(), list->events.end(), callEvent) != list->events.end()) return true;
  }
  return false;
}

void CallEventMaintenance::Execute(const std::string& codeName, const engine::Args* object, const std::string&) {
  auto it = dictionaryActions.find(codeName);
  if (it == dictionaryActions.end()) {
    engine::Log::Warning("<color=red> CALL EVENT: Not found debug name code " + codeName + " in dictionary debug manager</color>");
    return;
  }
  // Held here so that the list outlives the walk whatever the handlers do to the registry.
  std::shared_ptr<EventList> list = it->second;
  // With three registrations filed one after another the counter is 2. If the first one's handler
  // removes the third, it becomes 3, and the check at i = 1 throws before the second runs.
  const std::uint64_t changes = list->changes;
  std::string failure;
  try {
    for (std::size_t i = 0;; ++i) {
      // Stands before the size test so that a change made by the last handler is reported too.
      if (list->changes != changes) throw std::logic_error("Collection was modified; enumeration operation may not execute.");
      if (i >= list->events.size()) break;
      // This copy keeps the registration alive while its handlers run, even if one of them removes
      // it from the list.
      std::shared_ptr<CallEvent> event = list->events[i];
      if (event && event->IsActiveEvent()) event->ForceExecute(object);
    }
    return;
  } catch (const std::exception& e) {
    // An exception from a handler lands here as well: the remaining registrations are skipped and
    // the code that fired gets no exception.
    failure = e.what();
  } catch (...) {
    failure = "unknown exception";
  }
  engine::Log::Warning(
      "<color=yellow> CALL EVENT: Was updated dictionary commands. May be was delete command. Command execute with error, "
      "but not fatal \n Message Error: " +
      failure + "</color>");
}

void CallEventMaintenance::Events() {
  // Makes a repeated Events replace the subscriptions instead of doubling them. The handlers are
  // kept in members because DeEvents needs them again to unsubscribe.
  DeEvents();
  m_onInit = CallEvent::InitEvent::Handler([this](const std::string& code, const std::shared_ptr<CallEvent>& ev) {
               Init(code, ev);
             }).BoundTo(this);
  m_onExecute = CallEvent::ExecuteEvent::Handler([this](const std::string& code, const engine::Args* args, const std::string& msg) {
                  Execute(code, args, msg);
                }).BoundTo(this);
  m_onDeInit = CallEvent::InitEvent::Handler([this](const std::string& code, const std::shared_ptr<CallEvent>& ev) {
                 DeInit(code, ev);
               }).BoundTo(this);
  CallEvent::OnInit += m_onInit;
  CallEvent::OnExecute += m_onExecute;
  CallEvent::OnDeInit += m_onDeInit;
}

void CallEventMaintenance::DeEvents() {
  if (m_onInit) CallEvent::OnInit -= m_onInit;
  if (m_onExecute) CallEvent::OnExecute -= m_onExecute;
  if (m_onDeInit) CallEvent::OnDeInit -= m_onDeInit;
  m_onInit = {};
  m_onExecute = {};
  m_onDeInit = {};
}

void CallEventMaintenance::OnDestroy() { DeEvents(); }

}  // namespace Quelvar::Core::CallEvent
