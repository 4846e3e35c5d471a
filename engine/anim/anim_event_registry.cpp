#include "engine/anim/anim_event_registry.hpp"

#include <map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/handle.hpp"

namespace engine {

namespace {
std::map<std::string, std::vector<AnimEventRegistry::Handler>, std::less<>>& Handlers() {
  static std::map<std::string, std::vector<AnimEventRegistry::Handler>, std::less<>> handlers;
  return handlers;
}
}  // namespace

void AnimEventRegistry::AddHandler(std::string_view name, Handler handler) {
  Handlers()[std::string(name)].push_back(std::move(handler));
}

void AnimEventRegistry::Reset() { Handlers().clear(); }

int AnimEventRegistry::Dispatch(GameObject& object, const AnimationEvent& event) {
  auto it = Handlers().find(event.function);
  if (it == Handlers().end()) return 0;
  const std::vector<Handler> handlers = it->second;
  // A handler may add or destroy components: walk a list of handles taken before the first call.
  std::vector<Handle<Component>> components;
  for (auto& c : object.Components()) components.emplace_back(c.get());
  int ran = 0;
  for (auto& h : components) {
    for (const Handler& handler : handlers) {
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
