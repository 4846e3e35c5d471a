#pragma once
// Holds the debug command configurations (resource folder "DebugConfigs/") and finds the one of a
// code. Sits on the debug registry's scene object.

#include <memory>
#include <string>

#include "devtools/game_debug/cmd_config.hpp"
#include "framework/call_event/call_event_informer.hpp"

namespace Quelvar::Core::GameDebug {

class CmdInformer : public Quelvar::Core::CallEvent::CallEventInformer {
 public:
  // Loads Configs from "DebugConfigs/", then calls the DataReset hook.
  void Init() override;
  // The first config with that CodeName, as a CmdConfig; null when there is none or it is a plain
  // call-event config.
  std::shared_ptr<CmdConfig> GetConfig(const std::string& codeName) const;
};

}  // namespace Quelvar::Core::GameDebug
