/*
 * Decides level indices with three counters: new levels since the last reset, repeats since then,
 * and the next index to hand out as new. GetIndex chooses between a new level and a repeat, and
 * NextLevel supplies the new one. Init must come first, as it sets the counters, the queue and the
 * number of levels; Player's record must be loaded before that, because its level decides whether
 * saved counters are read.
 */
#include "shell/levels/rule_queue_repeat_level.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/assets/json.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/save/data.hpp"
#include "framework/util/logger.hpp"
#include "shell/records/player.hpp"

namespace Data::RulesCollection {

namespace {

using Store = Quelvar::Core::Ui::Data;

// The saved integer; nothing when the key is missing, and nothing with the data store's warning when
// its text does not read as an integer.
std::optional<int> ReadSaved(const char* key) {
  if (!engine::Preferences::HasKey(key)) return std::nullopt;
  int value = 0;
  if (engine::Json::TryDeserialize(engine::Preferences::GetString(key), value)) return value;
  Quelvar::Core::Ui::Logger::Warning(std::string("No exist data with key ") + key);
  return std::nullopt;
}

int AtLeastZero(int value, const char* key) {
  if (value >= 0) return value;
  Quelvar::Core::Ui::Logger::Warning(std::string("The saved ") + key + " " + std::to_string(value) + " is negative; 0 is used");
  return 0;
}

}  // namespace

void RuleQueueRepeatLevel::Init(std::shared_ptr<Quelvar::Core::Extensions::QueueDataIndexing> queueDataIndexing,
                                int maxElements) {
  // The base goes first because LoadData caps indexNewLevel at _maxElements, which would still be
  // 0 otherwise.
  RuleCollection::Init(std::move(queueDataIndexing), maxElements);
  if (Game::Data::Player::Level() >= startLevelLaunchRule) {
    LoadData();
  } else {
    ResetCounters();
  }
}

void RuleQueueRepeatLevel::ResetCounters() {
  // Both counters start full, so the first GetIndex skips its two early branches, hands out a new
  // level and sets them to 0.
  indexRepeatLevel = countRepeatLevelsBetweenNewLevels;
  indexLaunchRule = countLaunchRuleBetweenNewLevels;
  indexNewLevel = startLevelLaunchRule;
}

void RuleQueueRepeatLevel::LoadData() {
  indexLaunchRule = AtLeastZero(ReadSaved(kIndexLaunchRuleKey).value_or(countLaunchRuleBetweenNewLevels), kIndexLaunchRuleKey);
  indexNewLevel = std::min(AtLeastZero(ReadSaved(kIndexNewLevelKey).value_or(startLevelLaunchRule), kIndexNewLevelKey), _maxElements);
  indexRepeatLevel = AtLeastZero(ReadSaved(kIndexRepeatLevelKey).value_or(countRepeatLevelsBetweenNewLevels), kIndexRepeatLevelKey);
}

void RuleQueueRepeatLevel::SaveData() {
  Store::Save(indexRepeatLevel, kIndexRepeatLevelKey);
  Store::Save(indexLaunchRule, kIndexLaunchRuleKey);
  Store::Save(indexNewLevel, kIndexNewLevelKey);
}

int RuleQueueRepeatLevel::GetIndex() {
  const int L = countLaunchRuleBetweenNewLevels;
  const int R = countRepeatLevelsBetweenNewLevels;
  // A cycle is up to L - 1 new levels here, then R repeats, then one new level that closes it.
  // With L = 2, R = 1 and a start at 1, successive calls give 1, 2, repeat, 3, 4, repeat.
  if (indexLaunchRule < L - 1) {
    int index = NextLevel();
    ++indexLaunchRule;
    return index;
  }
  if (indexRepeatLevel < R) {
    // The upper end is exclusive, so the draw covers just the indices below the next new one.
    int index = RandomValue(0, indexNewLevel);
    if (_queueDataIndexing) _queueDataIndexing->ForceWriteInQueueIndex(index);
    ++indexRepeatLevel;
    return index;
  }
  int index = NextLevel();
  indexRepeatLevel = 0;
  indexLaunchRule = 0;
  return index;
}

int RuleQueueRepeatLevel::NextLevel() {
  if (indexNewLevel < _maxElements) {
    int index = indexNewLevel;
    if (_queueDataIndexing) _queueDataIndexing->WriteInQueueIndex(index);
    ++indexNewLevel;
    return index;
  }
  // No new level is left and indexNewLevel stays put, yet GetIndex goes on counting this as a new
  // one, so the cycle keeps its rhythm.
  int index = RandomValue(0, indexNewLevel);
  if (_queueDataIndexing) _queueDataIndexing->ForceWriteInQueueIndex(index);
  return index;
}

}  // namespace Data::RulesCollection
