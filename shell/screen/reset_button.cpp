/*
 * Turns a tap on its own object's button into a level restart, followed by feedback, an analytics
 * report and an ad request. Start() makes the connection and Reset() runs the whole sequence in
 * one call.
 */
#include "shell/screen/reset_button.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/selectables/button.hpp"
#include "framework/call_event/call_event.hpp"
#include "shell/ads/game_analytics.hpp"
#include "shell/ads/yorvo_kit_ads_manager.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/type_call_event_commands.hpp"

namespace Game::Ui {

void ResetButton::VisitFields(engine::FieldVisitor& v) { v.Field("_animationComponent", _animationComponent); }

void ResetButton::Start() {
  if (auto* button = GetComponent<engine::Button>()) {
    button->OnClick().AddListener(engine::Delegate<void()>::Bind(this, &ResetButton::Reset));
  } else {
    // Without a Button the component stays idle, and the warning names the object to look at.
    engine::Log::Warning("ResetButton " + Name() + " has no Button to listen to");
  }
}

void ResetButton::Reset() {
  Quelvar::Core::CallEvent::CallEvent::Execute(TypeCallEventCommands::RestartLevel, "");
  // The empty callback means nothing waits for the clip to end; the steps below follow at once.
  if (auto* animation = _animationComponent.Get()) animation->PlayByIndex(0, Quelvar::Core::Ui::UiAnimationComponent::Callback{});
  Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
  if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundClickButton();
  Game::Analytics::GameAnalytics::AnalyticsRestartLevel();
  // Asked for last, after the restart has been raised and reported.
  Game::Ads::YorvoKitAdsManager::LaunchInterstitialRestart();
}

}  // namespace Game::Ui
