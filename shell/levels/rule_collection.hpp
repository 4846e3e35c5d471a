#pragma once
// Base of a level collection's order rules: a data asset with the first level number the rule may
// decide and, once the collection has prepared it, the collection's recent-level queue and size.
// Shared by whoever loaded it; its run-time state is rebuilt by Init at every run.

#include <memory>
#include <vector>

#include "engine/assets/data_asset.hpp"
#include "framework/util/queue_data_indexing.hpp"

namespace Data::RulesCollection {

class RuleCollection : public engine::DataAsset {
 public:
  // Stores the collection's queue and its number of levels.
  virtual void Init(std::shared_ptr<Quelvar::Core::Extensions::QueueDataIndexing> queueDataIndexing, int maxElements);
  // Writes the rule's counters to the preference store (nothing in the base).
  virtual void SaveData() {}
  // Reads them back (nothing in the base).
  virtual void LoadData() {}

  int StartLevelLaunchRule() const { return startLevelLaunchRule; }
  bool IsSuccessUseRule(int level) const { return level >= startLevelLaunchRule; }

  // A level index in [start, end) that the queue does not hold, drawn uniformly. When the queue holds
  // every one of them the draw is over the whole range, without the newest queued index (the level
  // being played) when another is left; an empty range gives `start`. Both fallbacks are logged.
  int RandomValue(int start, int end);
  static bool IsHaveIndex(int index, const std::vector<int>& arrayIndexing);

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("startLevelLaunchRule", startLevelLaunchRule);
    v.Field("finishLevelWorkedRule", finishLevelWorkedRule);
  }

  int startLevelLaunchRule = 1;
  int finishLevelWorkedRule = -1;  // kept for the files; nothing reads it

 protected:
  int _maxElements = 0;
  std::shared_ptr<Quelvar::Core::Extensions::QueueDataIndexing> _queueDataIndexing;
};

}  // namespace Data::RulesCollection
