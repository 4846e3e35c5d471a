#pragma once
// A listener list of the kit's configuration (remoteConfigUpdated, eventTracked, ...): the engine's
// event (handlers added and removed by identity, run in the order added, dead owners skipped), raised
// without its exception boundary: a failing handler stops the raise and its failure reaches the
// raiser, which reports it in the kit's own words. Main thread only.

#include "engine/core/event.hpp"

namespace YorvoKitInternal {

template <class... Args>
class QVEvent : public engine::Event<Args...> {
 public:
  // True when a live handler is attached.
  bool HasListeners() const { return this->Count() > 0; }
  explicit operator bool() const { return HasListeners(); }

  // Runs the handlers; the first failure propagates and the rest do not run.
  void Invoke(Args... args) const { this->InvokeUnguarded(args...); }
  void operator()(Args... args) const { Invoke(args...); }
};

}  // namespace YorvoKitInternal
