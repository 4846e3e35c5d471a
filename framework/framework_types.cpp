/*
 * Tells the engine's type registry which framework classes exist and under which names.
 * RegisterFrameworkTypes is the way in: it registers the call-event, effect, manager and reward
 * types itself, then leaves the UI types to a helper. Scene components and data assets go through
 * two different registry calls, and the three animation players also get their callable methods
 * bound by name. The code keeps no state of its own; the registrations live in the registry.
 */
#include "framework/framework_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "framework/call_event/call_event_config.hpp"
#include "framework/call_event/call_event_informer.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/effects/audio_player.hpp"
#include "framework/effects/composite_player.hpp"
#include "framework/effects/collect_effect/collect_config.hpp"
#include "framework/effects/collect_effect/collect_controller.hpp"
#include "framework/effects/collect_effect/collect_effect.hpp"
#include "framework/effects/collect_effect/collect_item.hpp"
#include "framework/effects/collect_effect/pool_collect_elements.hpp"
#include "framework/effects/effect_config_component.hpp"
#include "framework/effects/effect_installer.hpp"
#include "framework/effects/effect_player.hpp"
#include "framework/effects/effects.hpp"
#include "framework/effects/multi_effect_config_component.hpp"
#include "framework/effects/particle_player.hpp"
#include "framework/managers/app_manager.hpp"
#include "framework/managers/config_manager.hpp"
#include "framework/managers/data_manager.hpp"
#include "framework/managers/event_manager.hpp"
#include "framework/managers/game_play_manager.hpp"
#include "framework/managers/meta_manager.hpp"
#include "framework/managers/ui_manager.hpp"
#include "framework/rewards/reward_config.hpp"
#include "framework/ui/ui_animation_component.hpp"
#include "framework/ui/ui_base_anim_util.hpp"
#include "framework/ui/ui_installer.hpp"
#include "framework/ui/buttons/ads_button.hpp"
#include "framework/ui/buttons/button_controller.hpp"
#include "framework/ui/buttons/settings_button.hpp"
#include "framework/ui/buttons/simple_button.hpp"
#include "framework/ui/pagination/example/page_icon.hpp"
#include "framework/ui/pagination/example/page_icons_controller.hpp"
#include "framework/ui/pagination/example/pagination_example.hpp"
#include "framework/ui/pagination/page_arrows_controller_base.hpp"
#include "framework/ui/pagination/pagination.hpp"
#include "framework/ui/safe_area.hpp"
#include "framework/ui/ui_panel_base.hpp"
#include "framework/ui/ui_tweener.hpp"
#include "framework/ui/ui_tweener_component.hpp"

namespace Quelvar::Core {

namespace {

// The animation players, with the methods a scene file wires events to: PlayByType takes the
// animation event's own arguments; the others take fixed ones.
template <class P>
void RegisterPlayerMethods(engine::TypeRegistry::ComponentRegistration<P> registration) {
  using Ui::AnimType;
  using Ui::PlayStateReporter;
  // Each cast spells out the signature to bind, which picks that one overload of the name. A
  // player given to this template therefore needs all six methods with these parameters, or the
  // call does not compile. Stop and Restart go without a cast; a second overload of either would
  // need one here too. The text names are what event wiring refers to, so renaming a C++ method
  // must leave its text alone.
  registration.Method("PlayByType", static_cast<void (P::*)(AnimType, PlayStateReporter)>(&P::PlayByType))
      .Method("PlayByIndex", static_cast<void (P::*)(int, PlayStateReporter)>(&P::PlayByIndex))
      .Method("Play", static_cast<void (P::*)(PlayStateReporter)>(&P::Play))
      .Method("PlayQueue", static_cast<void (P::*)(PlayStateReporter)>(&P::PlayQueue))
      .Method("Stop", &P::Stop)
      .Method("Restart", &P::Restart);
}

// The text name is written out separately from the class, so a class can be renamed or moved to
// another namespace while files keep using the same name.
void RegisterUiAnimationTypes() {
  // These three share the same playing methods, so the registration that RegisterComponent returns
  // goes straight into RegisterPlayerMethods.
  RegisterPlayerMethods(engine::TypeRegistry::RegisterComponent<Ui::UiBaseAnimUtil>("UiBaseAnimUtil"));
  RegisterPlayerMethods(engine::TypeRegistry::RegisterComponent<Ui::UiAnimationComponent>("UiAnimationComponent"));
  RegisterPlayerMethods(engine::TypeRegistry::RegisterComponent<Ui::UiTweenerComponent>("UiTweenerComponent"));
  engine::TypeRegistry::RegisterComponent<Ui::UiTweener>("UiTweener");
  engine::TypeRegistry::RegisterComponent<Ui::UiPanelBase>("UiPanelBase");
  engine::TypeRegistry::RegisterComponent<Ui::SafeArea>("SafeArea");
  engine::TypeRegistry::RegisterComponent<Ui::ButtonController>("ButtonController");
  engine::TypeRegistry::RegisterComponent<Ui::SimpleButton>("SimpleButton");
  engine::TypeRegistry::RegisterComponent<Ui::AdsButton>("AdsButton");
  engine::TypeRegistry::RegisterComponent<Ui::SettingsButton>("SettingsButton");
  // The pagination classes live under UI, a different namespace from Ui; the two differ only in
  // letter case. The registered names carry no namespace.
  engine::TypeRegistry::RegisterComponent<UI::Pagination::Pagination>("Pagination");
  engine::TypeRegistry::RegisterComponent<UI::Pagination::PageArrowsControllerBase>("PageArrowsControllerBase");
  engine::TypeRegistry::RegisterComponent<UI::Pagination::Example::PageIcon>("PageIcon");
  engine::TypeRegistry::RegisterComponent<UI::Pagination::Example::PageIconsController>("PageIconsController");
  engine::TypeRegistry::RegisterComponent<UI::Pagination::Example::PaginationExample>("PaginationExample");
  engine::TypeRegistry::RegisterComponent<Ui::UiInstaller>("UiInstaller");
}

}  // namespace

void RegisterFrameworkTypes() {
  using engine::TypeRegistry;
  // A type derived from the engine's DataAsset goes through RegisterDataAsset and a component
  // through RegisterComponent, so a new line has to follow the base class of its type.
  TypeRegistry::RegisterDataAsset<CallEvent::CallEventConfig>("CallEventConfig");
  TypeRegistry::RegisterComponent<CallEvent::CallEventInformer>("CallEventInformer");
  TypeRegistry::RegisterComponent<CallEvent::CallEventMaintenance>("CallEventMaintenance");
  TypeRegistry::RegisterComponent<Effects::EffectPlayer>("EffectPlayer");
  TypeRegistry::RegisterComponent<Effects::Effects>("Effects");
  TypeRegistry::RegisterComponent<Effects::EffectConfigComponent>("EffectConfigComponent");
  TypeRegistry::RegisterComponent<Effects::MultiEffectConfigComponent>("MultiEffectConfigComponent");
  TypeRegistry::RegisterComponent<Effects::EffectInstaller>("EffectInstaller");
  TypeRegistry::RegisterDataAsset<Effects::CollectEffect::CollectConfig>("CollectConfig");
  TypeRegistry::RegisterComponent<Effects::CollectEffect::CollectItem>("CollectItem");
  TypeRegistry::RegisterComponent<Effects::CollectEffect::PoolCollectElements>("PoolCollectElements");
  TypeRegistry::RegisterComponent<Effects::CollectEffect::CollectController>("CollectController");
  TypeRegistry::RegisterComponent<Effects::CollectEffect::CollectEffect>("CollectEffect");
  TypeRegistry::RegisterComponent<Effects::ParticlePlayer>("ParticlePlayer");
  TypeRegistry::RegisterComponent<Effects::CompositePlayer>("CompositePlayer");
  TypeRegistry::RegisterComponent<Effects::AudioPlayer>("AudioPlayer");
  // BaseManager is not registered: its Init is pure virtual, so no object of it can exist on its
  // own. ManagersConfig is not a manager but the asset that lists them, and AppManager points to
  // it.
  TypeRegistry::RegisterDataAsset<AppManager>("AppManager");
  TypeRegistry::RegisterDataAsset<ManagersConfig>("ManagersConfig");
  TypeRegistry::RegisterDataAsset<ConfigManager>("ConfigManager");
  TypeRegistry::RegisterDataAsset<DataManager>("DataManager");
  TypeRegistry::RegisterDataAsset<EventManager>("EventManager");
  TypeRegistry::RegisterDataAsset<GamePlayManager>("GamePlayManager");
  TypeRegistry::RegisterDataAsset<MetaManager>("MetaManager");
  TypeRegistry::RegisterDataAsset<UiManager>("UiManager");
  // The three nest: a RewardConfig lists RewardItemConfig entries, and each entry points to a
  // RewardItemBase. They are separate assets, so each needs its own registration.
  TypeRegistry::RegisterDataAsset<RewardItemBase>("RewardItemBase");
  TypeRegistry::RegisterDataAsset<RewardItemConfig>("RewardItemConfig");
  TypeRegistry::RegisterDataAsset<RewardConfig>("RewardConfig");
  RegisterUiAnimationTypes();
}

}  // namespace Quelvar::Core
