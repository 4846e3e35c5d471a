#pragma once
// The setting codes that the settings toggles broadcast (CoreUiEvents): 0 sound, 1 music, 2 vibration.

namespace Settings {

enum class SettingsType : int { Sound = 0, Music = 1, Vibro = 2 };

}  // namespace Settings
