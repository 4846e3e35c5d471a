#pragma once
// A level collection: the level assets by address in playing order, its recent-level queue of 50
// ("Level_queue_indexing") and an optional order rule. Levels are handed out in order first, then by
// the rule or at random, avoiding the recently chosen ones once the collection holds more than 50.
// A data asset shared by whoever loaded it; Init rebuilds its run-time state at every run, and only
// SaveDataIndexing (on pause and quit) writes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_reference.hpp"
#include "engine/assets/data_asset.hpp"
#include "framework/util/queue_data_indexing.hpp"
#include "shell/levels/book_rules_collection.hpp"
#include "shell/levels/rule_collection.hpp"

namespace Data::Collection {

class LevelsCollection : public engine::DataAsset {
 public:
  static constexpr const char* kQueueSaveName = "Level_queue_indexing";
  static constexpr int kQueueLength = 50;

  // A level of the collection: the reference (the collection's own object, so identity tells two
  // hand-outs of one entry apart from two entries naming one asset) and its index. No reference and
  // index -1 when the collection holds no level.
  struct LevelPair {
    const engine::AssetReference* reference = nullptr;
    int index = -1;
  };

  // Builds the queue and prepares the rule; throws std::out_of_range ("ruleCollection") for a rule
  // of an unknown kind.
  void Init();
  // The level to play at the start of a run: the queue's second-to-last entry.
  LevelPair LoadCurrentLevel();
  // The level to preload at the start of a run: the queue's last entry.
  LevelPair LoadNextLevel();
  // The level for the level number `index` (counted from 0).
  LevelPair GetLevel(int index);
  // The queue, then the rule's counters, to the preference store.
  void SaveDataIndexing();

  int Count() const { return static_cast<int>(_levels.size()); }
  const std::vector<engine::AssetReference>& Levels() const { return _levels; }
  const std::shared_ptr<Quelvar::Core::Extensions::QueueDataIndexing>& QueueDataIndexing() const { return _queueDataIndexing; }
  const std::shared_ptr<RulesCollection::RuleCollection>& RuleCollection() const { return _ruleCollection; }

  void Reset();

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_ruleCollection", _ruleCollection);
    v.Field("_levels", _levels);
  }

  std::shared_ptr<RulesCollection::RuleCollection> _ruleCollection;
  std::vector<engine::AssetReference> _levels;

 private:
  // The rule's pick for `inputIndex`, when the rule decides that number.
  bool GetLevelInRule(int inputIndex, LevelPair& pair);
  LevelPair PairAt(int index) const;
  // A saved entry as a level index: negative counts as none (-1), a larger one is capped at the last.
  int UsableEntry(int entry) const;

  int _activeConfigIndex = -1;
  const engine::AssetReference* _activeAssetReference = nullptr;
  std::shared_ptr<Quelvar::Core::Extensions::QueueDataIndexing> _queueDataIndexing;
  std::unique_ptr<RulesCollection::BookRulesCollection> _bookRulesCollection;
};

}  // namespace Data::Collection
