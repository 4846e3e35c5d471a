/*
 * Keeps the configs loaded from the resource folder in one list and answers lookups by scanning it
 * in order, so GetConfig finds nothing until Configs is filled.
 */
#include "framework/call_event/call_event_informer.hpp"

#include "framework/call_event/call_event_setting.hpp"

namespace Quelvar::Core::CallEvent {

void CallEventInformer::Init() { Configs = CallEventSetting::GetLoadResources(CallEventSetting::kPathCallEventLoadConfigs); }

std::shared_ptr<CallEventConfig> CallEventInformer::GetConfig(const std::string& codeName) const {
  for (const auto& config : Configs) {
    if (config && config->CodeName == codeName) return config;
  }
  return nullptr;
}

}  // namespace Quelvar::Core::CallEvent
