#pragma once
// Holds the call-event configurations and finds the one of a code. Sits on the registry's scene
// object; the registry calls Init once while it is constructed.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "framework/call_event/call_event_config.hpp"

namespace Quelvar::Core::CallEvent {

class CallEventInformer : public engine::Component {
 public:
  std::vector<std::shared_ptr<CallEventConfig>> Configs;

  // Loads Configs from the resource folder "CallEventConfigs/".
  virtual void Init();
  // A hook for derived informers; does nothing here.
  virtual void DataReset() {}
  // The first config whose CodeName equals codeName (exact, case-sensitive), or null.
  std::shared_ptr<CallEventConfig> GetConfig(const std::string& codeName) const;
};

}  // namespace Quelvar::Core::CallEvent
