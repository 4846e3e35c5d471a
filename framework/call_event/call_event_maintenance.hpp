#pragma once
// The call-event registry: files every registration under its code and dispatches each firing to the
// code's registrations in filing order, running only those whose config is active. Built once at
// start-up (MainConstruct) on an object kept across scene changes. Before that, registrations and
// firings reach nobody, silently. Main thread only.
//
// A firing walks the code's list by index and checks the list's change count before every step, so
// a handler that files or removes a registration of the same code (or adds a handler to its own
// registration) ends that firing with the "Was updated" warning after it returns; handlers that ran
// stay run, and the next firing walks the changed list from the start.
//
// The debug command registry derives from this class and overrides Events and DeEvents to listen to
// its own static events.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_informer.hpp"

namespace Quelvar::Core::CallEvent {

class CallEventMaintenance : public engine::Component {
 public:
  // The registrations of one code, in filing order, with the count of changes made to the list.
  struct EventList {
    std::vector<std::shared_ptr<CallEvent>> events;
    std::uint64_t changes = 0;
  };

  // Construct, the informer's Init, then Events.
  void MainConstruct();
  // Takes (or adds) the informer, empties the registry and keeps the object across scene changes.
  // Virtual so that a derived registry can take an informer of its own kind.
  virtual void Construct();

  // Files a registration; false, with an error logged, when the code has no config (nothing filed).
  bool Init(const std::string& codeName, const std::shared_ptr<CallEvent>& callEvent);
  // Removes the registration from the first list that holds it.
  void DeInit(const std::shared_ptr<CallEvent>& callEvent);
  // Removes the first element of the code's list that is this registration.
  void DeInit(const std::string& codeName, const std::shared_ptr<CallEvent>& callEvent);
  // Dispatches a firing (messageExecute is carried and not read).
  void Execute(const std::string& codeName, const engine::Args* object, const std::string& messageExecute);
  // Whether the registration stands in the list of any code.
  bool IsHaveCallEvent(const std::shared_ptr<CallEvent>& callEvent) const;

  // Subscribes Init, Execute and DeInit(code, event) to the static events of CallEvent.
  virtual void Events();
  // Unsubscribes the three.
  virtual void DeEvents();

  CallEventInformer* GetCallEventInformer() const { return m_callEventInformer.Get(); }
  const std::unordered_map<std::string, std::shared_ptr<EventList>>& DictionaryActions() const { return dictionaryActions; }

 protected:
  void OnDestroy() override;

  std::unordered_map<std::string, std::shared_ptr<EventList>> dictionaryActions;
  engine::Handle<CallEventInformer> m_callEventInformer;

 private:
  CallEvent::InitEvent::Handler m_onInit;
  CallEvent::ExecuteEvent::Handler m_onExecute;
  CallEvent::InitEvent::Handler m_onDeInit;
};

}  // namespace Quelvar::Core::CallEvent
