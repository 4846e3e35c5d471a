/*
 * Holds the options in one in-memory record that the toggle event and the setters change and then
 * write out whole. Code that changes or saves goes through Record(), which loads the file on first
 * use; the getters go through View(), which does no loading. Init() replaces the record in memory
 * with the file's and subscribes to the toggles.
 */
#include "shell/records/settings.hpp"

#include <fmt/format.h>

#include "engine/assets/json.hpp"
#include "engine/core/application.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/save/data.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "framework/util/logger.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/records/record_file.hpp"

namespace Game::Data {

namespace {
using Quelvar::Core::Ui::CoreUiEvents;
using Quelvar::Core::Ui::Logger;
}  // namespace

Settings::SettingsInfo::SettingsInfo() : _version(engine::Application::Version()) {}

// A missing file and a broken one both end in defaults, since the reader returns nothing for
// either.
Settings::SettingsInfo Settings::ReadOrDefault() {
  std::optional<SettingsInfo> read = RecordFile::Read<SettingsInfo>(SettingInfoKey);
  return read ? *read : SettingsInfo{};
}

void Settings::Init() {
  engine::Json::SetDefaults(engine::JsonSettings{});
  settingInfo = ReadOrDefault();
  // On a first start this creates the file. A broken file was already moved aside by the read, so
  // its contents are not overwritten here.
  Save();
  // Once per process, however often start-up runs.
  CoreUiEvents::OnSettingsChanged.Remove(&Settings::OnSettingsChanged);
  CoreUiEvents::OnSettingsChanged.Add(&Settings::OnSettingsChanged);
}

Settings::SettingsInfo& Settings::Record() {
  // Loading here lets a setter that runs before Init() change the stored options instead of
  // replacing them all with defaults.
  if (!settingInfo) settingInfo = ReadOrDefault();
  return *settingInfo;
}

// Before anything is loaded the getters answer with defaults: Sound() gives true even if the file
// says false.
const Settings::SettingsInfo& Settings::View() {
  static const SettingsInfo defaults;
  return settingInfo ? *settingInfo : defaults;
}

void Settings::Save() {
  Quelvar::Core::Ui::Data::SaveToFile(Record(), SettingInfoKey);
  engine::Preferences::Save();
}

std::string Settings::Version() { return View()._version; }
std::string Settings::PreviousVersion() { return View()._previousVersion; }
bool Settings::Sound() { return View()._sound; }
bool Settings::Music() { return View()._music; }
bool Settings::Vibration() { return View()._vibration; }
bool Settings::MuteAudio() { return View()._muteAudio; }
bool Settings::BackgroundsActive() { return View()._backsEnabled; }

void Settings::UpdateVersion() {
  SettingsInfo& info = Record();
  // The old version must be copied before it is overwritten: "1.2" under application "1.3" becomes
  // previous "1.2", current "1.3". A second call makes both "1.3".
  info._previousVersion = info._version;
  info._version = engine::Application::Version();
  Save();
}

void Settings::DoneUpdateVersionSettings() {
  Record()._previousVersion = "";
  Save();
}

void Settings::SwitchBackgroundState() {
  Record()._backsEnabled = !Record()._backsEnabled;
  Save();
}

void Settings::SetBackgroundState(bool state) {
  Record()._backsEnabled = state;
  Save();
}

void Settings::SetSound(bool sound) {
  Record()._sound = sound;
  Save();
}

void Settings::SetMusic(bool music) {
  Record()._music = music;
  Save();
}

void Settings::Clear() {
  settingInfo = SettingsInfo{};
  Save();
}

void Settings::OnSettingsChanged(int setting, bool state) {
  SettingsInfo& info = Record();
  switch (setting) {
    case 0:
      info._sound = state;
      break;
    case 1:
      info._music = state;
      break;
    case 2:
      info._vibration = state;
      Quivra::VibroManager::ChangeState(state);
      break;
    default:
      // An unknown code leaves the record unchanged.
      Logger::Error(fmt::format("parameter : {0}", setting), "Settings exception");
      break;
  }
  Save();
}

void Settings::Reset() {
  // The file stays on disk, so the next Record() call reads it again.
  settingInfo.reset();
  CoreUiEvents::OnSettingsChanged.Remove(&Settings::OnSettingsChanged);
}

}  // namespace Game::Data
