/*
 * Keeps a process-wide table from an event's function name to handlers and runs them on an
 * object's components. Dispatch returns how many handler calls reported true, 0 for an unknown
 * name.
 */
#include "engine/anim/anim_event_registry.hpp"

#include <map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/handle.hpp"

namespace engine {

namespace {
struct Entry {
  std::type_index type;
  AnimEventRegistry::Handler handler;
};
std::map<std::string, std::vector<Entry>, std::less<>>& Handlers() {
  // Built on first use, so handlers can be added even during static initialisation.
  static std::map<std::string, std::vector<Entry>, std::less<>> handlers;
  return handlers;
}
}  // namespace

void AnimEventRegistry::AddHandler(std::string_view name, std::type_index type, Handler handler) {
  auto& entries = Handlers()[std::string(name)];
  for (Entry& e : entries) {
    if (e.type == type) {
      // The same name and type replaces the old handler, which would otherwise run twice.
      e.handler = std::move(handler);
      return;
    }
  }
  entries.push_back(Entry{type, std::move(handler)});
}

void AnimEventRegistry::Reset() { Handlers().clear(); }

int AnimEventRegistry::Dispatch(GameObject& object, const AnimationEvent& event) {
  auto it = Handlers().find(event.function);
  if (it == Handlers().end()) return 0;
  // Copied, because a handler may call AddHandler or Reset and invalidate the stored list.
  std::vector<Handler> handlers;
  for (const Entry& e : it->second) handlers.push_back(e.handler);
  // A handler may add or destroy components: walk a list of handles taken before the first call.
  std::vector<Handle<Component>> components;
  for (auto& c : object.Components()) components.emplace_back(c.get());
  int ran = 0;
  for (auto& h : components) {
    for (const Handler& handler : handlers) {
      // Looked up again for each handler, since the one before may have destroyed the component.
      Component* c = h.Get();
      if (!c) break;
      bool handled = false;
      Guard("Exception in animation event '" + event.function + "'", [&] { handled = handler(*c, event); });
      if (handled) ++ran;
    }
  }
  return ran;
}

}  // namespace engine
