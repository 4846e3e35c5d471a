#pragma once
// An event whose listeners are wired in a file, as the editor wires them: each wired listener names a
// component of the same file, a method that the component's type registered as callable
// (TypeRegistry::RegisterMethod), and either passes the event's own arguments on or gives fixed
// arguments from the file. Code may add run-time listeners too (AddListener). Raising runs the wired
// listeners in file order, then the run-time ones, each inside the exception boundary; listeners whose
// component is gone are skipped. A copy keeps the wired listeners (the cloner remaps their targets)
// and none of the run-time ones.
//
// A component declares the event as a field: `SerializedEvent<AnimType, ActionOf<int>> m_showHide;`
// and `v.Field("m_showHide", m_showHide)` in VisitFields.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/type_name.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"

namespace engine {

namespace detail {
// The call of one wired listener on its target. `eventArguments` points to the event's arguments as a
// std::tuple of their decayed types; a listener with fixed arguments ignores it.
using ListenerCall = std::function<void(Component& target, const void* eventArguments)>;
}  // namespace detail

class SerializedEventBase {
 public:
  struct Listener {
    Handle<Component> target;
    std::string method;
    // The fixed arguments given in the file, as JSON array text; nothing: the event's own arguments
    // are passed on.
    std::optional<std::string> arguments;
    std::shared_ptr<const detail::ListenerCall> call;
  };

  virtual ~SerializedEventBase() = default;
  // typeid(std::tuple<std::decay_t<Args>...>) of the event's arguments.
  virtual std::type_index Signature() const = 0;
  virtual std::string SignatureText() const = 0;

  const std::vector<Listener>& WiredListeners() const { return wired_; }
  void SetWiredListeners(std::vector<Listener> listeners) { wired_ = std::move(listeners); }
  void ClearWiredListeners() { wired_.clear(); }

  // Wires a listener as a file does: `arguments` (a JSON array text) fixed, or nothing to pass the
  // event's arguments on. False, with `error`, when the target's type registered no such method or
  // the method does not fit.
  bool Wire(Component& target, std::string method, std::optional<std::string> arguments = std::nullopt,
            std::string* error = nullptr);

  // The call of a listener; empty, with `error`, when none can be made.
  static std::shared_ptr<const detail::ListenerCall> Bind(std::type_index signature, std::string_view signatureText,
                                                          Component& target, std::string_view method,
                                                          const std::optional<std::string>& arguments, std::string& error);

 protected:
  void InvokeWired(const void* eventArguments) const;

 private:
  std::vector<Listener> wired_;
};

template <class... Args>
class SerializedEvent final : public SerializedEventBase {
 public:
  using Handler = Delegate<void(Args...)>;

  void AddListener(Handler handler) { runtime_.Add(std::move(handler)); }
  bool RemoveListener(const Handler& handler) { return runtime_.Remove(handler); }
  // Removes the run-time listeners; the wired ones stay.
  void RemoveAllListeners() { runtime_.Clear(); }
  int RuntimeListenerCount() const { return runtime_.Count(); }

  void Invoke(Args... args) {
    std::tuple<std::decay_t<Args>...> values{args...};
    InvokeWired(&values);
    runtime_.Invoke(args...);
  }

  std::type_index Signature() const override { return typeid(std::tuple<std::decay_t<Args>...>); }
  std::string SignatureText() const override { return detail::TypeListText<std::decay_t<Args>...>(); }

 private:
  Event<Args...> runtime_;
};

}  // namespace engine
