/*
 * Forwards a setting's number and new state to the event's subscribers.
 */
#include "framework/ui/core_ui_events.hpp"

namespace Quelvar::Core::Ui {

void CoreUiEvents::ChangeSettingsState(int setting, bool state) { OnSettingsChanged.Invoke(setting, state); }

}  // namespace Quelvar::Core::Ui
