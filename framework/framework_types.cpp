#include "framework/framework_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "framework/call_event/call_event_config.hpp"
#include "framework/call_event/call_event_informer.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/effects/audio_player.hpp"
#include "framework/effects/composite_player.hpp"
#include "framework/effects/effect_player.hpp"
#include "framework/effects/particle_player.hpp"
#include "framework/ui/ui_animation_component.hpp"
#include "framework/ui/ui_base_anim_util.hpp"

namespace Quelvar::Core {

namespace {

// The animation players, with the methods a scene file wires events to: PlayByType takes the
// animation event's own arguments; the others take fixed ones.
template <class P>
void RegisterPlayerMethods(engine::TypeRegistry::ComponentRegistration<P> registration) {
  using Ui::AnimType;
  using Ui::PlayStateReporter;
  registration.Method("PlayByType", static_cast<void (P::*)(AnimType, PlayStateReporter)>(&P::PlayByType))
      .Method("PlayByIndex", static_cast<void (P::*)(int, PlayStateReporter)>(&P::PlayByIndex))
      .Method("Play", static_cast<void (P::*)(PlayStateReporter)>(&P::Play))
      .Method("PlayQueue", static_cast<void (P::*)(PlayStateReporter)>(&P::PlayQueue))
      .Method("Stop", &P::Stop)
      .Method("Restart", &P::Restart);
}

void RegisterUiAnimationTypes() {
  RegisterPlayerMethods(engine::TypeRegistry::RegisterComponent<Ui::UiBaseAnimUtil>("UiBaseAnimUtil"));
  RegisterPlayerMethods(engine::TypeRegistry::RegisterComponent<Ui::UiAnimationComponent>("UiAnimationComponent"));
}

}  // namespace

void RegisterFrameworkTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterDataAsset<CallEvent::CallEventConfig>("CallEventConfig");
  TypeRegistry::RegisterComponent<CallEvent::CallEventInformer>("CallEventInformer");
  TypeRegistry::RegisterComponent<CallEvent::CallEventMaintenance>("CallEventMaintenance");
  TypeRegistry::RegisterComponent<Effects::EffectPlayer>("EffectPlayer");
  TypeRegistry::RegisterComponent<Effects::ParticlePlayer>("ParticlePlayer");
  TypeRegistry::RegisterComponent<Effects::CompositePlayer>("CompositePlayer");
  TypeRegistry::RegisterComponent<Effects::AudioPlayer>("AudioPlayer");
  RegisterUiAnimationTypes();
}

}  // namespace Quelvar::Core
