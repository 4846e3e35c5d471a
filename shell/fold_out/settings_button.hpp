#pragma once
// The settings fold-out of the mode's screen: its main button slides three setting toggles (sound,
// music, vibration) and a support button out along y, and back on a second tap; SettingsButtonCloser
// closes it silently on a tap outside the interface. Whether it is open is shared by every instance
// and kept from level to level. A component of the screen ("MenuSliced").

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/selectables/button.hpp"
#include "framework/ui/buttons/settings_button.hpp"
#include "framework/ui/debug_tools_holder.hpp"
#include "framework/ui/ui_animation_component.hpp"
#include "framework/ui/ui_panel_base.hpp"

namespace GameModes::Sliced::Core::UI {

class SettingsButton : public engine::Component, public Quelvar::Core::Ui::DebugToolsHolder {
 public:
  static constexpr int kOpenClip = 0;
  static constexpr int kCloseClip = 1;

  // The main button's tap: a click with a light haptic, a second click, then open or close.
  void ShowSettings();
  // Closes without sound or haptic.
  void HideSettingsSilent();
  static bool IsOpened() { return isOpened; }
  // A toggle's tap: the click sound, then a light impact.
  void InvokeVibration();

  // A development build's tools: the fold-out keeps the debug panel (its closer takes the ray caster).
  void SetDebugTools(engine::Handle<Quelvar::Core::Ui::UiPanelBase> debugPanel,
                     engine::Handle<engine::GraphicRaycaster> debugRaycaster) override;

  void VisitFields(engine::FieldVisitor& v) override;

  // Set by the debug tools in development builds (asked for at the start); this class never uses it.
  engine::Handle<Quelvar::Core::Ui::UiPanelBase> _debugPanel;
  engine::Handle<Quelvar::Core::Ui::UiAnimationComponent> _animationComponent;
  engine::Handle<Quelvar::Core::Ui::SettingsButton> _soundButton;
  engine::Vector2 _openedPositionSound;
  engine::Handle<Quelvar::Core::Ui::SettingsButton> _musicButton;
  engine::Vector2 _openedPositionMusic;
  engine::Handle<Quelvar::Core::Ui::SettingsButton> _vibroButton;
  engine::Vector2 _openedPositionVibration;
  engine::Handle<engine::Button> _supportButton;
  engine::Vector2 _openedSupportButton;
  engine::Vector2 _disabledPosition;
  float _animationOpenTime = 0.5f;
  float _animationHideTime = 0.4f;
  std::vector<engine::Handle<engine::GameObject>> _debugButtons;

  static inline bool isOpened = false;
  // The application starts closed (tests).
  static void Reset() { isOpened = false; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine InitToggles();
  void SlideOut();
  void SlideBack();
  // The y of the object's anchored position tweens to `y` over `seconds`; x stays.
  static void SlideY(engine::Component* button, float y, float seconds);
  static void Place(engine::Component* button, engine::Vector2 position);
};

}  // namespace GameModes::Sliced::Core::UI
