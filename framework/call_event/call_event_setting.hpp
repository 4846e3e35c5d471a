#pragma once
// Where the call-event configurations live, for the authoring tools and for the informer's load.
// A data asset of the tools; at run time only GetLoadResources is used.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.hpp"
#include "framework/call_event/call_event_config.hpp"

namespace Quelvar::Core::CallEvent {

class CallEventSetting : public engine::Asset {
 public:
  static constexpr const char* version = "1.0.5";
  static constexpr const char* PathSetting = "Assets/CallEvent/Data/";
  static constexpr const char* PathEnumCommand = "Assets/CallEvent/Scripts/";
  static constexpr const char* PathDebugConfigs = "Assets/CallEvent/Resources/CallEventConfigs/";
  static constexpr const char* CONST_DEBUG_SETTINGS = "CallEventSetting";
  static constexpr const char* CONST_NAME_PREFERENCES = "Quelvar CallEvent";
  static constexpr const char* kPathCallEventLoadConfigs = "CallEventConfigs/";

  virtual ~CallEventSetting() = default;
  virtual std::string PathCallEventLoadConfigs() const { return kPathCallEventLoadConfigs; }

  // Every config asset under the resource folder, in the resource store's order.
  static std::vector<std::shared_ptr<CallEventConfig>> GetLoadResources(const std::string& path);
  // Whether a config under the folder has that CodeName.
  static bool IsHave(const std::string& codeCommand, const std::string& path);
};

}  // namespace Quelvar::Core::CallEvent
