#pragma once
// Where the debug command configurations live, for the authoring tools and for the debug informer's
// load. At run time only PathDebugLoadConfigs is read.

#include <string>

#include "framework/call_event/call_event_setting.hpp"

namespace Quelvar::Core::GameDebug {

class CmdSetting : public Quelvar::Core::CallEvent::CallEventSetting {
 public:
  static constexpr const char* version = "1.0.13";
  static constexpr const char* PathSetting = "Assets/Debug/Data/";
  static constexpr const char* PathEnumCommand = "Assets/Debug/Scripts/";
  static constexpr const char* PathDebugConfigs = "Assets/Debug/Resources/DebugConfigs/";
  static constexpr const char* CONST_DEBUG_SETTINGS = "DebugSetting";
  static constexpr const char* CONST_NAME_PREFERENCES = "Quelvar Debug";

  static std::string PathDebugLoadConfigs() { return "DebugConfigs/"; }
  std::string PathCallEventLoadConfigs() const override { return PathDebugLoadConfigs(); }
};

}  // namespace Quelvar::Core::GameDebug
