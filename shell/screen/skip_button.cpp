/*
 * Decides whether the in-level skip button is visible and turns a watched ad into a "Hint"
 * command. Start builds the reward, runs the first visibility check and then listens for
 * StartLevel, which repeats that check. The check compares the player's level with the threshold
 * in _slicedModeData and applies it through the canvas group, either at once or with a fade. Both
 * ways share _fade, so at most one tween drives the alpha.
 */
#include "shell/screen/skip_button.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "shell/ads/yorvo_kit_ads_type.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/records/player.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/type_call_event_commands.hpp"

namespace Game::Ui {

using Quelvar::Core::CallEvent::CallEvent;

void SkipButton::VisitFields(engine::FieldVisitor& v) {
  v.Field("_adsButton", _adsButton);
  v.Field("_slicedModeData", _slicedModeData);
}

void SkipButton::Awake() { _canvasGroup = engine::Handle<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>()); }

void SkipButton::Start() {
  InitAds();
  OnLevelInitialised();
  // Registered last: the call above already covers the level in progress, and later levels arrive
  // through StartLevel.
  InitCommands();
}

void SkipButton::InitAds() {
  _canSkip = true;
  engine::Handle<SkipButton> self(this);
  _itemAdsReward = std::make_shared<Game::Ads::ItemAdsReward>(
      [self] {
        if (auto* button = self.Get()) button->SkipButtonClick();
      },
      Game::Ads::YorvoKitAdsType::RewardSkip, std::any{});
  if (auto* ads = _adsButton.Get()) {
    ads->Init(_itemAdsReward);
  } else {
    engine::Log::Warning("SkipButton " + Name() + " has no AdsButton");
  }
}

void SkipButton::InitCommands() {
  _startLevelEvent = std::make_shared<CallEvent>();
  _startLevelEvent->Init(TypeCallEventCommands::StartLevel, CallEvent::PlainAction::Bind(this, &SkipButton::OnLevelInitialised));
}

// Without mode data the threshold is 0, which every non-negative level reaches, so the button
// shows.
int SkipButton::LevelToShowSkip() const { return _slicedModeData ? _slicedModeData->LevelToShowSkip() : 0; }

void SkipButton::OnLevelInitialised() { StartRoutine(LevelInitialised()); }

engine::Routine SkipButton::LevelInitialised() {
  if (!_canvasGroup) co_return;
  // With a threshold of 5, level 4 hides the button here; if the level reads 5 after the wait,
  // alpha is still 0 and the button fades in.
  EnableButton(Game::Data::Player::Level() >= LevelToShowSkip());
  for (int i = 0; i < kFramesBeforeFade; ++i) co_await engine::WaitForNextFrame{};
  // Fetched again because the canvas group may have been destroyed during the wait.
  auto* group = _canvasGroup.Get();
  if (!group) co_return;
  if (group->Alpha() == 0.0f && Game::Data::Player::Level() == LevelToShowSkip()) EnableAnimationButton(true);
  _canSkip = true;
}

void SkipButton::EnableButton(bool isEnable) {
  auto* group = _canvasGroup.Get();
  if (!group) return;
  // A fade still running would overwrite the alpha set below.
  _fade.Kill();
  group->SetInteractable(isEnable);
  // A hidden button lets touches through to the picture.
  group->SetBlocksRaycasts(isEnable);
  group->SetAlpha(isEnable ? 1.0f : 0.0f);
}

void SkipButton::EnableAnimationButton(bool isEnable) {
  auto* group = _canvasGroup.Get();
  if (!group) return;
  _fade.Kill();
  group->SetInteractable(isEnable);
  group->SetBlocksRaycasts(isEnable);
  _fade = engine::UiTweens::FadeTo(*group, isEnable ? 1.0f : 0.0f, FadeTime);
}

void SkipButton::SkipButtonClick() {
  if (!_canSkip) return;
  Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
  // Reuses the reward built in InitAds, which must therefore have run before a click.
  if (auto* ads = _adsButton.Get()) ads->Init(_itemAdsReward);
  if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundClickButton();
  CallEvent::Execute(TypeCallEventCommands::Hint, "");
}

}  // namespace Game::Ui
