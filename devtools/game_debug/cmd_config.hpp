#pragma once
// The data asset of one debug command code. The same record as a call-event config; the assets lie in
// the resource folder "DebugConfigs/" and carry the type name "CmdConfig".

#include "framework/call_event/call_event_config.hpp"

namespace Quelvar::Core::GameDebug {

class CmdConfig : public Quelvar::Core::CallEvent::CallEventConfig {};

}  // namespace Quelvar::Core::GameDebug
