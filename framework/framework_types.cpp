#include "framework/framework_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "framework/call_event/call_event_config.hpp"
#include "framework/call_event/call_event_informer.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/effects/audio_player.hpp"
#include "framework/effects/composite_player.hpp"
#include "framework/effects/effect_player.hpp"
#include "framework/effects/particle_player.hpp"

namespace Quelvar::Core {

void RegisterFrameworkTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterDataAsset<CallEvent::CallEventConfig>("CallEventConfig");
  TypeRegistry::RegisterComponent<CallEvent::CallEventInformer>("CallEventInformer");
  TypeRegistry::RegisterComponent<CallEvent::CallEventMaintenance>("CallEventMaintenance");
  TypeRegistry::RegisterComponent<Effects::EffectPlayer>("EffectPlayer");
  TypeRegistry::RegisterComponent<Effects::ParticlePlayer>("ParticlePlayer");
  TypeRegistry::RegisterComponent<Effects::CompositePlayer>("CompositePlayer");
  TypeRegistry::RegisterComponent<Effects::AudioPlayer>("AudioPlayer");
}

}  // namespace Quelvar::Core
