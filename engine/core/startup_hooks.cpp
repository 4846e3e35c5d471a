/*
 * Keeps hooks in one list and runs those of a given moment through Guard, in registration order.
 */
#include "engine/core/startup_hooks.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"

namespace engine {

void StartupHooks::Register(StartupMoment moment, std::string name, std::function<void()> hook) {
  hooks_.push_back({moment, std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupMoment moment) {
  auto hooks = hooks_;  // a hook may register more
  for (auto& h : hooks) {
    // A hook with an empty function is skipped here, though Count still includes it.
    if (h.moment == moment && h.fn) Guard("Exception in start-up hook " + h.name, h.fn);
  }
}

int StartupHooks::Count(StartupMoment moment) const {
  return static_cast<int>(std::count_if(hooks_.begin(), hooks_.end(), [&](auto& h) { return h.moment == moment; }));
}

}  // namespace engine
