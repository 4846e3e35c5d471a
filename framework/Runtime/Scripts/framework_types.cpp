/*
 * Enters the call event types in the engine's type registry, each under a name equal to its class
 * name.
 */
#include "framework/Runtime/Scripts/framework_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "framework/Runtime/Scripts/CallEvent/System/call_event_config.hpp"
#include "framework/Runtime/Scripts/CallEvent/System/call_event_informer.hpp"
#include "framework/Runtime/Scripts/CallEvent/System/call_event_maintenance.hpp"

namespace Quelvar::Core {

void RegisterFrameworkTypes() {
  using engine::TypeRegistry;
  // The config is registered as a data asset, while the other two are components.
  TypeRegistry::RegisterDataAsset<CallEvent::CallEventConfig>("CallEventConfig");
  TypeRegistry::RegisterComponent<CallEvent::CallEventInformer>("CallEventInformer");
  TypeRegistry::RegisterComponent<CallEvent::CallEventMaintenance>("CallEventMaintenance");
}

}  // namespace Quelvar::Core
