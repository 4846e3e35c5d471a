/*
 * Keeps the player's record in memory and writes it to a record file, with loose copies of the
 * level and the tutorial flag in the preference store. Init should run before the getters are
 * used: it loads the file, or falls back to the loose copies when the file exists but cannot be
 * read. Changes go through Record, which loads the record on demand, and then Save.
 */
#include "shell/records/player.hpp"

#include "engine/assets/json.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/save/data.hpp"
#include "framework/util/logger.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/records/record_file.hpp"

namespace Game::Data {

namespace {

using Store = Quelvar::Core::Ui::Data;
using Quelvar::Core::Ui::Logger;

constexpr const char* kLevelKey = "Level";
constexpr const char* kTutorialKey = "Tutorial";

// A negative level cannot be played: it reads as the first level.
int UsableLevel(int level, const char* where) {
  if (level >= 0) return level;
  Logger::Warning(std::string("The saved level ") + std::to_string(level) + " in " + where + " is negative; level 0 is used",
                  "Player");
  return 0;
}

}  // namespace

void Player::Init() {
  engine::Json::SetDefaults(engine::JsonSettings{});
  if (!Store::ExistOnDisk(PlayerInfoKey)) {
    playerInfo = PlayerInfo{};
    Save();
    return;
  }
  if (std::optional<PlayerInfo> read = ReadFile()) {
    playerInfo = *read;
    CheckTutorial();
    return;
  }
  // The rebuilt record stays in memory; the unreadable file is replaced at the next Save.
  playerInfo = FromLooseCopies();
}

std::optional<Player::PlayerInfo> Player::ReadFile() {
  std::optional<PlayerInfo> read = RecordFile::Read<PlayerInfo>(PlayerInfoKey);
  if (read) read->_level = UsableLevel(read->_level, "the record file \"Player\"");
  return read;
}

Player::PlayerInfo Player::FromLooseCopies() {
  PlayerInfo info;
  info._level = UsableLevel(Store::Get<int>(kLevelKey), "the copy \"Level\"");
  info._tutorial = Store::Get<bool>(kTutorialKey);
  // This flag has no loose copy, so a rebuilt record counts the dialog as not done.
  info._rateUs = false;
  return info;
}

// Without a readable file this starts from a default record; the loose copies are consulted in
// Init alone.
Player::PlayerInfo& Player::Record() {
  if (!playerInfo) {
    std::optional<PlayerInfo> read = ReadFile();
    playerInfo = read ? *read : PlayerInfo{};
  }
  return *playerInfo;
}

void Player::Save() {
  Store::SaveToFile(Record(), PlayerInfoKey);
  engine::Preferences::Save();
}

// The getters do not load anything: until a record is in memory they answer 0 or false, whatever
// the file holds.
int Player::Level() { return playerInfo ? playerInfo->_level : 0; }
bool Player::TutorialCompleted() { return playerInfo && playerInfo->_tutorial; }
bool Player::RateUs() { return playerInfo && playerInfo->_rateUs; }

void Player::WriteLooseLevel() { Store::Save(Record()._level, kLevelKey); }

void Player::IncrementLevel() {
  Record()._level += 1;
  // Written ahead of Save, whose preference flush then covers the copy too.
  WriteLooseLevel();
  Save();
}

void Player::DecrementLevel() {
  Record()._level -= 1;
  WriteLooseLevel();
  Save();
}

void Player::SetLevel(int level) {
  Record()._level = level;
  Save();
}

void Player::Clear() {
  playerInfo = PlayerInfo{};
  Save();
}

void Player::CompleteTutorial() {
  Record()._tutorial = true;
  Store::Save(true, kTutorialKey);
  Save();
}

void Player::CheckTutorial() {
  PlayerInfo& info = Record();
  // After loading, the flag follows the level: level 3 with false becomes true, and level 0 with
  // true becomes false. The file gets the correction at the next Save.
  if (info._level > 0 && !info._tutorial) info._tutorial = true;
  TryResetTutorial();
}

void Player::TryResetTutorial() {
  if (Level() != 0) return;
  Record()._tutorial = false;
  Store::Save(false, kTutorialKey);
}

void Player::CompleteRateUs() {
  // The kit learns the dialog's outcome; its answer does not change what the game does.
  YorvoKit::showCustomRateAppPopup(0);
  Record()._rateUs = true;
  Save();
  // Raised last, so listeners find RateUs() true and the record already saved.
  RateUsShowed.Invoke();
}

void Player::Reset() {
  // Only memory is cleared; the file stays, and the next Record call reads it again.
  playerInfo.reset();
  RateUsShowed.Clear();
}

}  // namespace Game::Data
