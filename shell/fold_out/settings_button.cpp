/*
 * Slides a column of setting buttons in and out and keeps the toggles in step with the stored
 * settings. Awake places the buttons at once to match the static isOpened, which outlives each
 * instance, and Start then sets up the toggles over the following frames. ShowSettings flips the
 * flag and HideSettingsSilent clears it; both move the buttons through SlideOut or SlideBack,
 * where SlideY changes only the y position.
 */
#include "shell/fold_out/settings_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/records/settings.hpp"
#include "shell/sound/sound_manager.hpp"

namespace GameModes::Sliced::Core::UI {

namespace {
// Answers null for an unset button as well as for one without a RectTransform, so Place and SlideY
// can be given handles that were never assigned.
engine::RectTransform* RectOf(engine::Component* button) {
  return button ? button->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}
void Click() {
  if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundClickButton();
}
}  // namespace

void SettingsButton::Awake() {
  // No tween here: a screen created while the fold-out was left open appears already open.
  if (isOpened) {
    Place(_soundButton.Get(), _openedPositionSound);
    Place(_musicButton.Get(), _openedPositionMusic);
    Place(_vibroButton.Get(), _openedPositionVibration);
    Place(_supportButton.Get(), _openedSupportButton);
  } else {
    // The casts give the list one element type, since the support button's class differs from the
    // toggles'.
    for (engine::Component* b : {static_cast<engine::Component*>(_soundButton.Get()), static_cast<engine::Component*>(_musicButton.Get()),
                                 static_cast<engine::Component*>(_vibroButton.Get()), static_cast<engine::Component*>(_supportButton.Get())}) {
      Place(b, _disabledPosition);
    }
  }
}

void SettingsButton::Start() {
  RequestDebugTools();
  StartRoutine(InitToggles());
}

void SettingsButton::SetDebugTools(engine::Handle<Quelvar::Core::Ui::UiPanelBase> debugPanel,
                                   engine::Handle<engine::GraphicRaycaster> /*debugRaycaster*/) {
  _debugPanel = std::move(debugPanel);
}

engine::Routine SettingsButton::InitToggles() {
  struct Toggle {
    // Points at the handle member rather than the button, so the button is looked up only when its
    // turn comes.
    engine::Handle<Quelvar::Core::Ui::SettingsButton>* button;
    int code;
    // A function, not a value: the setting is read when the toggle is initialised, after the wait.
    bool (*state)();
  };
  const Toggle toggles[] = {{&_soundButton, 0, &Game::Data::Settings::Sound},
                            {&_musicButton, 1, &Game::Data::Settings::Music},
                            {&_vibroButton, 2, &Game::Data::Settings::Vibration}};
  for (const Toggle& t : toggles) {
    // One wait per toggle spreads the setup over three frame ends: sound, then music, then
    // vibration. A missing button still uses up its frame.
    co_await engine::WaitForEndOfFrame();
    Quelvar::Core::Ui::SettingsButton* button = t.button->Get();
    if (!button) continue;
    button->Init(t.code, t.state());
    // Added after Init, so the listener is not yet attached while the toggle takes its initial
    // state.
    button->OnClick().AddListener(engine::Delegate<void()>::Bind(this, &SettingsButton::InvokeVibration));
  }
}

void SettingsButton::ShowSettings() {
  InvokeVibration();
  Click();
  // Taken before the flip, because the direction depends on the state the tap found: open slides
  // back, closed slides out.
  const bool wasOpen = isOpened;
  isOpened = !isOpened;
  if (wasOpen) {
    SlideBack();
  } else {
    SlideOut();
  }
}

void SettingsButton::HideSettingsSilent() {
  // Assigned rather than flipped, so a call on a closed fold-out leaves it closed; the close clip
  // and the slides run either way.
  isOpened = false;
  SlideBack();
}

void SettingsButton::InvokeVibration() {
  Click();
  Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
}

void SettingsButton::SlideOut() {
  if (auto* animation = _animationComponent.Get()) animation->PlayByIndex(kOpenClip, Quelvar::Core::Ui::PlayStateReporter());
  // Only the y of an opened position is used here, while Awake applies x as well. The opened and
  // disabled positions therefore need the same x, or the column would stand elsewhere depending on
  // whether the screen started open.
  SlideY(_soundButton.Get(), _openedPositionSound.y, _animationOpenTime);
  SlideY(_musicButton.Get(), _openedPositionMusic.y, _animationOpenTime);
  SlideY(_vibroButton.Get(), _openedPositionVibration.y, _animationOpenTime);
  SlideY(_supportButton.Get(), _openedSupportButton.y, _animationOpenTime);
}

void SettingsButton::SlideBack() {
  if (auto* animation = _animationComponent.Get()) animation->PlayByIndex(kCloseClip, Quelvar::Core::Ui::PlayStateReporter());
  // All four buttons return to the one disabled position, over _animationHideTime (0.4 s by
  // default, against 0.5 s for opening).
  SlideY(_soundButton.Get(), _disabledPosition.y, _animationHideTime);
  SlideY(_musicButton.Get(), _disabledPosition.y, _animationHideTime);
  SlideY(_vibroButton.Get(), _disabledPosition.y, _animationHideTime);
  SlideY(_supportButton.Get(), _disabledPosition.y, _animationHideTime);
}

void SettingsButton::SlideY(engine::Component* button, float y, float seconds) {
  engine::RectTransform* rect = RectOf(button);
  if (!rect) return;
  engine::Tweens::To(
      rect, [rect] { return rect->AnchoredPosition().y; },
      [rect](const float& v) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, v}); }, y, seconds);
}

// Sets both x and y at once, unlike SlideY; this is where a button gets its x.
void SettingsButton::Place(engine::Component* button, engine::Vector2 position) {
  if (engine::RectTransform* rect = RectOf(button)) rect->SetAnchoredPosition(position);
}

// isOpened is left out on purpose of its scope: it is static and belongs to all instances, not to
// one component's data.
void SettingsButton::VisitFields(engine::FieldVisitor& v) {
  v.Field("_debugPanel", _debugPanel);
  v.Field("_animationComponent", _animationComponent);
  v.Field("_soundButton", _soundButton);
  v.Field("_openedPositionSound", _openedPositionSound);
  v.Field("_musicButton", _musicButton);
  v.Field("_openedPositionMusic", _openedPositionMusic);
  v.Field("_vibroButton", _vibroButton);
  v.Field("_openedPositionVibration", _openedPositionVibration);
  v.Field("_supportButton", _supportButton);
  v.Field("_openedSupportButton", _openedSupportButton);
  v.Field("_disabledPosition", _disabledPosition);
  v.Field("_animationOpenTime", _animationOpenTime);
  v.Field("_animationHideTime", _animationHideTime);
  v.Field("_debugButtons", _debugButtons);
}

}  // namespace GameModes::Sliced::Core::UI
