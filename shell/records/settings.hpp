#pragma once
// The options record: sound, music, vibration, backgrounds, mute and the application versions. It
// lives in memory for the whole run and is saved as the record file "Settings" of the data store at
// every start and every change; it follows the settings toggles (CoreUiEvents). Static; main thread;
// Reset for tests.

#include <optional>
#include <string>

#include "engine/core/field_visitor.hpp"

namespace Game::Data {

class Settings {
 public:
  struct SettingsInfo {
    SettingsInfo();
    std::string _version;  // the application's version text when the record was made
    std::string _previousVersion;
    bool _sound = true;
    bool _music = true;
    bool _vibration = false;
    bool _backsEnabled = true;
    bool _muteAudio = false;

    void VisitFields(engine::FieldVisitor& v) {
      v.Field("_version", _version);
      v.Field("_previousVersion", _previousVersion);
      v.Field("_sound", _sound);
      v.Field("_music", _music);
      v.Field("_vibration", _vibration);
      v.Field("_backsEnabled", _backsEnabled);
      v.Field("_muteAudio", _muteAudio);
    }
  };

  static constexpr const char* SettingInfoKey = "Settings";

  // Start-up hook (after the first scene has loaded): reads the record (a default one when the file
  // is missing; a broken file is set aside with an error first), saves it, and follows the toggles.
  static void Init();
  // Writes the record file and flushes the preference store.
  static void Save();

  static std::string Version();
  static std::string PreviousVersion();
  static bool Sound();
  static bool Music();
  static bool Vibration();
  static bool MuteAudio();
  static bool BackgroundsActive();

  static void UpdateVersion();
  static void DoneUpdateVersionSettings();
  static void SwitchBackgroundState();
  static void SetBackgroundState(bool state);
  static void SetSound(bool sound);
  static void SetMusic(bool music);
  static void Clear();
  // A toggle changed: 0 sound, 1 music, 2 vibration (also switches haptics); saved in every case.
  static void OnSettingsChanged(int setting, bool state);

  // No record in memory and no subscription, as at process start (tests).
  static void Reset();

  static inline std::optional<SettingsInfo> settingInfo;

 private:
  static SettingsInfo& Record();
  static SettingsInfo ReadOrDefault();
  static const SettingsInfo& View();
};

}  // namespace Game::Data
