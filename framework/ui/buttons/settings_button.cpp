/*
 * Toggles a numbered setting whose value is kept in the data store, not in the button. A click
 * reads the stored value, negates it and hands it to SetSettingState, which saves, draws and then
 * broadcasts.
 */
#include "framework/ui/buttons/settings_button.hpp"

#include <fmt/format.h>

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "framework/save/data.hpp"
#include "framework/ui/core_ui_events.hpp"

namespace Quelvar::Core::Ui {

namespace {
std::string SpriteText(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? sprite->AssetName() : std::string("null");
}
}  // namespace

void SettingsButton::VisitFields(engine::FieldVisitor& v) {
  ButtonControllerBase::VisitFields(v);
  v.Field("m_onStateSprite", m_onStateSprite);
  v.Field("m_offStateSprite", m_offStateSprite);
  v.Field("m_settingsType", m_settingsType);
}

// With m_settingsType 1 the key is "Setting_1", so the number must be set before the value is read
// or saved.
std::string SettingsButton::Key() const { return fmt::format("Setting_{0}", m_settingsType); }

bool SettingsButton::SettingState() const { return Data::Get<bool>(Key()); }

void SettingsButton::SetSettingState(bool value) {
  // Saving comes before the broadcast, so a listener that reads the store finds the new value.
  Data::Save<bool>(value, Key());
  SetGraphicState(value);
  CoreUiEvents::ChangeSettingsState(m_settingsType, value);
}

void SettingsButton::Init(int settingsType, bool defaultState) {
  m_settingsType = settingsType;
  SetSettingState(defaultState);
  engine::Handle<SettingsButton> self(this);
  ButtonControllerBase::Init([self] {
    if (self) self->SetSettingState(!self->SettingState());
  });
}

void SettingsButton::SetState(bool state) { SetSettingState(state); }

void SettingsButton::SetGraphicState(bool isOn) {
  // A missing sprite costs only the drawing: the value is already saved and SetSettingState still
  // broadcasts it.
  if (!m_onStateSprite || !m_offStateSprite) {
    engine::Log::Warning(fmt::format("No available one of state sprites OnStateSprite {0}, OffStateSprite {1}",
                                     SpriteText(m_onStateSprite), SpriteText(m_offStateSprite)));
    return;
  }
  if (auto* image = GetComponent<engine::Image>()) image->SetSprite(isOn ? m_onStateSprite : m_offStateSprite);
}

}  // namespace Quelvar::Core::Ui
