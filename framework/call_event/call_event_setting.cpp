/*
 * Fetches config assets from a resource path chosen by the caller and can tell whether a code is
 * present there.
 */
#include "framework/call_event/call_event_setting.hpp"

#include "engine/assets/resources.hpp"

namespace Quelvar::Core::CallEvent {

std::vector<std::shared_ptr<CallEventConfig>> CallEventSetting::GetLoadResources(const std::string& path) {
  return engine::Resources::LoadAll<CallEventConfig>(path);
}

// Asks the resource store again on each call; the match is exact and case-sensitive.
bool CallEventSetting::IsHave(const std::string& codeCommand, const std::string& path) {
  for (const auto& config : GetLoadResources(path)) {
    if (config && config->CodeName == codeCommand) return true;
  }
  return false;
}

}  // namespace Quelvar::Core::CallEvent
