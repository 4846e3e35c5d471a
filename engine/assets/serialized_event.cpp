/*
 * Connects listeners named by text to registered methods and calls them when the event is raised.
 * Wire asks Bind for a callable and stores it with the target's handle, the method name and the
 * argument text. InvokeWired later runs those callables, so methods are looked up and arguments
 * parsed at wiring time, not on each raise.
 */
#include "engine/assets/serialized_event.hpp"

#include "engine/assets/json.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/guard.hpp"

namespace engine {

// Binds before it changes the list, so a failed call leaves the wired listeners as they were.
// `error` may be null.
bool SerializedEventBase::Wire(Component& target, std::string method, std::optional<std::string> arguments, std::string* error) {
  std::string why;
  auto call = Bind(Signature(), SignatureText(), target, method, arguments, why);
  if (!call) {
    if (error) *error = why;
    return false;
  }
  wired_.push_back({Handle<Component>(&target), std::move(method), std::move(arguments), std::move(call)});
  return true;
}

std::shared_ptr<const detail::ListenerCall> SerializedEventBase::Bind(std::type_index signature, std::string_view signatureText,
                                                                      Component& target, std::string_view method,
                                                                      const std::optional<std::string>& arguments,
                                                                      std::string& error) {
  const std::string targetType = TypeRegistry::TypeName(typeid(target));
  std::vector<const MethodType*> candidates = TypeRegistry::FindMethods(method, target);
  if (candidates.empty()) {
    error = "no callable method '" + std::string(method) + "' is registered for " + targetType;
    return nullptr;
  }
  // Passing the event's arguments on needs an exact signature match, because the call receives
  // them as an untyped pointer: an event of int does not fit a method taking float.
  if (!arguments) {
    for (const MethodType* m : candidates) {
      if (m->signature == signature) return std::make_shared<const detail::ListenerCall>(m->callWithEventArguments);
    }
    error = "method '" + std::string(method) + "' of " + targetType + " takes " + candidates.front()->parameters +
            ", but the event passes " + std::string(signatureText) + "; give fixed \"arguments\" or wire a method that takes the event's";
    return nullptr;
  }
  std::string parseError;
  std::optional<JsonValue> json = Json::Parse(*arguments, &parseError);
  // The text must be a list even for one argument: "[5]" is accepted, "5" is not.
  if (!json || !json->is_array()) {
    error = "the fixed arguments of '" + std::string(method) + "' are not a JSON list";
    return nullptr;
  }
  std::string firstError;
  // The first overload whose parameters take the list wins. The event's signature plays no part,
  // as the wrapper ignores the event's arguments.
  for (const MethodType* m : candidates) {
    std::string why;
    std::function<void(Component&)> fixed = m->bindFixed(*json, why);
    if (fixed) {
      return std::make_shared<const detail::ListenerCall>([fixed = std::move(fixed)](Component& c, const void*) { fixed(c); });
    }
    // Only the first overload's reason is kept for the message.
    if (firstError.empty()) firstError = why;
  }
  error = "method '" + std::string(method) + "' of " + targetType + ": " + firstError;
  return nullptr;
}

void SerializedEventBase::InvokeWired(const void* eventArguments) const {
  if (wired_.empty()) return;
  // A listener may rewire this event while it runs; the raise goes on over the list as it was.
  std::vector<Listener> snapshot = wired_;
  for (const Listener& l : snapshot) {
    // Resolved at each listener's turn, so a component destroyed by an earlier listener in this
    // raise is skipped. The call may be empty because SetWiredListeners stores listeners
    // unchecked.
    Component* target = l.target.Get();
    if (!target || !l.call) continue;
    Guard("Exception in event listener " + l.method, [&] { (*l.call)(*target, eventArguments); });
  }
}

}  // namespace engine
