/*
 * Hands out level references by asking the order rule first, where it applies, and the
 * recent-level queue otherwise; both work on one queue object. LoadCurrentLevel has to run before
 * LoadNextLevel: with nothing saved it puts the first two indices in the queue, which the other
 * then reads. The methods that load a level call Init themselves when the queue is missing.
 * Returned references point into _levels, so that vector must not change while a pair is in use.
 */
#include "shell/levels/levels_collection.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"

namespace Data::Collection {

void LevelsCollection::Init() {
  _queueDataIndexing = std::make_shared<Quelvar::Core::Extensions::QueueDataIndexing>(kQueueSaveName, Count(), kQueueLength);
  _bookRulesCollection.reset();
  if (_ruleCollection) {
    _bookRulesCollection = std::make_unique<RulesCollection::BookRulesCollection>(_ruleCollection);
    _ruleCollection->Init(_queueDataIndexing, Count());
  }
}

LevelsCollection::LevelPair LevelsCollection::PairAt(int index) const {
  if (index < 0 || index >= Count()) return {};
  return {&_levels[static_cast<std::size_t>(index)], index};
}

// With 10 levels a saved 12 becomes 9. An empty collection gives -1 as well, because the cap is
// then -1.
int LevelsCollection::UsableEntry(int entry) const {
  if (entry < 0) return -1;
  return std::min(entry, Count() - 1);
}

LevelsCollection::LevelPair LevelsCollection::LoadCurrentLevel() {
  if (!_queueDataIndexing) Init();
  if (Count() == 0) return {};
  const std::vector<int>& queue = _queueDataIndexing->QueueIndexing();
  // The size is tested first because size() - 2 is unsigned and would wrap round for fewer than
  // two entries.
  int index = queue.size() >= 2 ? UsableEntry(queue[queue.size() - 2]) : -1;
  if (index < 0) {
    // Nothing saved yet (or a saved entry that names no level): start from the first level and
    // preload the second.
    for (int first : {0, 1}) {
      if (!Quelvar::Core::Extensions::QueueDataIndexing::IsHaveIndex(first, _queueDataIndexing->QueueIndexing())) {
        _queueDataIndexing->ForceWriteInQueueIndex(first);
      }
    }
    index = 0;
  }
  return PairAt(index);
}

LevelsCollection::LevelPair LevelsCollection::LoadNextLevel() {
  if (!_queueDataIndexing) Init();
  if (Count() == 0) return {};
  const std::vector<int>& queue = _queueDataIndexing->QueueIndexing();
  int index = queue.empty() ? -1 : UsableEntry(queue.back());
  if (index < 0) {
    engine::Log::Warning("The recent-level queue names no next level; the second level of the collection is preloaded");
    index = std::min(1, Count() - 1);
  }
  return PairAt(index);
}

bool LevelsCollection::GetLevelInRule(int inputIndex, LevelPair& pair) {
  if (!_bookRulesCollection ||
      _bookRulesCollection->SelectRuleCollection != RulesCollection::BookRulesCollection::TypeRuleCollection::RuleQueueRepeatLevel) {
    throw std::out_of_range("SelectRuleCollection");
  }
  RulesCollection::RuleQueueRepeatLevel& rule = *_bookRulesCollection->RuleQueueRepeatLevel;
  // GetIndex moves the rule's counters and queue on, so a number the rule does not decide has to
  // leave before that call.
  if (inputIndex < rule.IndexNewLevel()) return false;
  int index = rule.GetIndex();
  if (index == -1) return false;
  pair = PairAt(index);
  return pair.reference != nullptr;
}

LevelsCollection::LevelPair LevelsCollection::GetLevel(int index) {
  if (!_queueDataIndexing) Init();
  if (Count() == 0) return {};
  LevelPair pair;
  // GetLevelInRule throws without a book, hence the pointer test in front. A rule that yields no
  // level falls through to the queue.
  if (_bookRulesCollection && index >= _ruleCollection->StartLevelLaunchRule() && GetLevelInRule(index, pair)) {
    _activeAssetReference = pair.reference;
    return pair;
  }
  // A negative number cannot name a level: it counts as the first.
  int chosen = _queueDataIndexing->GetForceNewIndexQueue(std::max(index, 0));
  pair = PairAt(chosen);
  _activeAssetReference = pair.reference;
  return pair;
}

void LevelsCollection::SaveDataIndexing() {
  if (_queueDataIndexing) _queueDataIndexing->Save();
  if (_ruleCollection) _ruleCollection->SaveData();
}

// The queue and the rule keep their state, so a later GetLevel carries on from there.
void LevelsCollection::Reset() {
  _activeAssetReference = nullptr;
  _activeConfigIndex = -1;
}

}  // namespace Data::Collection
