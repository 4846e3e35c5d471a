/*
 * Fills the informer's Configs from the debug resource folder and narrows the inherited lookup to
 * CmdConfig.
 */
#include "devtools/game_debug/cmd_informer.hpp"

#include "devtools/game_debug/cmd_setting.hpp"
#include "framework/call_event/call_event_setting.hpp"

namespace Quelvar::Core::GameDebug {

void CmdInformer::Init() {
  Configs = Quelvar::Core::CallEvent::CallEventSetting::GetLoadResources(CmdSetting::PathDebugLoadConfigs());
  // Called after Configs is replaced, so an override of the hook sees the new list.
  DataReset();
}

std::shared_ptr<CmdConfig> CmdInformer::GetConfig(const std::string& codeName) const {
  return std::dynamic_pointer_cast<CmdConfig>(CallEventInformer::GetConfig(codeName));
}

}  // namespace Quelvar::Core::GameDebug
