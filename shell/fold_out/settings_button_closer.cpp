/*
 * Watches the first touch and, on the frame it begins, hides an open fold-out unless a ray caster
 * finds interface under the finger. Awake takes one caster from this component's own object; the
 * other arrives through SetDebugTools, and until then it simply counts as no hit.
 */
#include "shell/fold_out/settings_button_closer.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/events/raycast_result.hpp"

void SettingsButtonCloser::Awake() {
  _raycaster = GetGameObject().GetComponent<engine::GraphicRaycaster>();
  if (auto* button = _settingsButton.Get()) button->GetGameObject().SetActive(true);
  // The fold-out of a build for another store is never used here.
  if (auto* amazon = _settingsButtonAmazon.Get()) amazon->GetGameObject().SetActive(false);
}

void SettingsButtonCloser::Update() {
  if (engine::Input::TouchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  // Holding or dragging a finger changes nothing; only a new touch can close the fold-out.
  if (touch.phase != engine::TouchPhase::Began) return;
  // A hit on either caster leaves the fold-out as it is, so a tap on an element is not also taken
  // as a tap outside.
  if (RaycastToUI(_raycaster.Get(), touch.position) || RaycastToUI(_debugRaycaster.Get(), touch.position)) return;
  if (!GameModes::Sliced::Core::UI::SettingsButton::IsOpened()) return;
  if (auto* button = _settingsButton.Get()) button->HideSettingsSilent();
}

void SettingsButtonCloser::SetDebugTools(engine::Handle<Quelvar::Core::Ui::UiPanelBase> /*debugPanel*/,
                                         engine::Handle<engine::GraphicRaycaster> debugRaycaster) {
  _debugRaycaster = std::move(debugRaycaster);
}

bool SettingsButtonCloser::RaycastToUI(engine::GraphicRaycaster* raycaster, engine::Vector2 screenPosition) {
  if (!raycaster) return false;
  std::vector<engine::RaycastResult> hits;
  raycaster->Raycast(screenPosition, hits);
  return !hits.empty();
}

void SettingsButtonCloser::VisitFields(engine::FieldVisitor& v) {
  v.Field("_settingsButton", _settingsButton);
  v.Field("_settingsButtonAmazon", _settingsButtonAmazon);
  v.Field("_debugRaycaster", _debugRaycaster);
}
