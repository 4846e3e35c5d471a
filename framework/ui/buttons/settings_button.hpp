#pragma once
// An on/off toggle of a setting: the value lives in the data store under "Setting_<number>", is drawn
// with the on or the off sprite and is broadcast through CoreUiEvents on every change. Numbers:
// 0 sound, 1 music, 2 vibration.

#include <memory>
#include <string>

#include "engine/render/sprite.hpp"
#include "framework/ui/buttons/button_controller_base.hpp"

namespace Quelvar::Core::Ui {

class SettingsButton : public ButtonControllerBase {
 public:
  using ButtonControllerBase::Init;

  std::string Key() const;
  // The stored value; a value never saved (or unreadable) reads false with the store's warning.
  bool SettingState() const;
  // Saves, draws and broadcasts the value.
  void SetSettingState(bool value);
  // Takes the number, stores `defaultState` at once and makes a click flip the stored value.
  void Init(int settingsType, bool defaultState);
  void SetState(bool state);
  virtual void SetGraphicState(bool isOn);

  void VisitFields(engine::FieldVisitor& v) override;

  std::shared_ptr<engine::Sprite> m_onStateSprite;
  std::shared_ptr<engine::Sprite> m_offStateSprite;
  int m_settingsType = -1;
};

}  // namespace Quelvar::Core::Ui
