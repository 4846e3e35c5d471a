#pragma once
// One registration on the call-event bus: a code and the handlers that answer it. A component makes
// one (in shared ownership: std::make_shared), gives it handlers with Init or Add, and the registry
// (CallEventMaintenance) files it under the code through the static OnInit event; anyone fires a
// code through the static Execute. The registry holds filed registrations for the rest of the process.
//
// Handlers of components must die with them: bind them with Delegate::Bind(this, &T::Method) or
// Delegate(lambda).BoundTo(this). A handler whose owner has died is skipped and dropped.
//
// The debug command bus derives from this class: it overrides the six virtual operations to raise
// static events of its own, using AppendAction and Self for the shared part.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/args.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/event.hpp"

namespace Quelvar::Core::CallEvent {

class CallEventConfig;

class CallEvent : public std::enable_shared_from_this<CallEvent> {
 public:
  // A handler of the argument array (null when the code was fired without arguments).
  using ArgsAction = engine::Delegate<void(const engine::Args*)>;
  using PlainAction = engine::Delegate<void()>;
  using InitEvent = engine::Event<const std::string&, const std::shared_ptr<CallEvent>&>;
  using ExecuteEvent = engine::Event<const std::string&, const engine::Args*, const std::string&>;

  // One entry of listActions: a handler of the array, or an argument-less one wrapped so that it
  // ignores the array (the wrapper exists even when the wrapped action is empty).
  class Handler {
   public:
    Handler() = default;
    explicit Handler(ArgsAction action) : withArgs_(std::move(action)) {}
    explicit Handler(PlainAction action) : plain_(std::move(action)), wrapsPlain_(true) {}
    // False for an empty array handler, which a firing passes over.
    bool IsSet() const { return wrapsPlain_ || static_cast<bool>(withArgs_); }
    // False once the handler's owner has died.
    bool IsAlive() const;
    void operator()(const engine::Args* value) const;

   private:
    ArgsAction withArgs_;
    PlainAction plain_;
    bool wrapsPlain_ = false;
  };

  // Raised by Init and Add: the registry files the registration.
  static InitEvent OnInit;
  // Raised by the static Execute: the registry dispatches.
  static ExecuteEvent OnExecute;
  // Raised by DeInit: the registry removes the registration.
  static InitEvent OnDeInit;

  CallEvent() = default;
  virtual ~CallEvent() = default;
  CallEvent(const CallEvent&) = delete;
  CallEvent& operator=(const CallEvent&) = delete;

  // Copies name, description and active switch from the code's config (the registry calls it).
  virtual void CallEventDispatcherInit(const CallEventConfig& config);
  // Stores the code, appends the handler (also an empty one) and raises OnInit.
  virtual void Init(const std::string& codeName, PlainAction action);
  virtual void Init(const std::string& codeName, ArgsAction action);
  // The same as Init of the same argument type.
  virtual void Add(const std::string& codeName, ArgsAction action);
  virtual void Add(const std::string& codeName, PlainAction action);
  // Raises OnDeInit with the last code.
  virtual void DeInit();

  // Raise OnExecute with the code, the arguments (null for the first form) and the message, which
  // nobody reads.
  static void Execute(const std::string& codeName, const std::string& messageExecute);
  static void Execute(const std::string& codeName, const std::string& messageExecute, const engine::Args& value);

  // Calls every set, live handler in order with `value`, active or not. A handler's exception
  // leaves at once; so does a change of the handler list made while it runs (std::logic_error),
  // after the handler that made it has returned.
  void ForceExecute(const engine::Args* value);

  // The code given to the last Init or Add.
  std::string codeName;

  const std::string& NameEvent() const { return m_nameEvent; }
  const std::string& DescriptionEvent() const { return m_descriptionEvent; }
  // False until the registration is filed.
  bool IsActiveEvent() const { return m_isActiveEvent; }
  const std::vector<Handler>& ListActions() const { return listActions; }

  // Drops every subscriber of the three static events (tests).
  static void ResetStatics();

 protected:
  // Stores the code and appends the handler, counting the change of the list.
  void AppendAction(const std::string& code, Handler handler);
  // This registration in its shared ownership; null, with an error logged, when it has none.
  std::shared_ptr<CallEvent> Self();

  std::vector<Handler> listActions;
  std::uint64_t m_listActionsChanges = 0;
  std::string m_nameEvent;
  std::string m_descriptionEvent;
  bool m_isActiveEvent = false;

 private:
  int m_walks = 0;  // ForceExecute walks under way (dead handlers are pruned only outside them)
};

}  // namespace Quelvar::Core::CallEvent
