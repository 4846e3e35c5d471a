#pragma once
// The order rule that alternates runs of L new levels with R random repeats of levels already
// reached, from the level number startLevelLaunchRule on. Its three counters are saved in the
// preference store ("IndexRepeatLevel", "IndexLaunchRule", "IndexNewLevel") when the collection saves.

#include "shell/levels/rule_collection.hpp"

namespace Data::RulesCollection {

class RuleQueueRepeatLevel : public RuleCollection {
 public:
  static constexpr const char* kIndexRepeatLevelKey = "IndexRepeatLevel";
  static constexpr const char* kIndexLaunchRuleKey = "IndexLaunchRule";
  static constexpr const char* kIndexNewLevelKey = "IndexNewLevel";

  // Stores the queue and size; a player already at the rule's first level continues the saved
  // counters, one below it starts the rule afresh.
  void Init(std::shared_ptr<Quelvar::Core::Extensions::QueueDataIndexing> queueDataIndexing, int maxElements) override;
  void SaveData() override;
  // Missing or unreadable values take the fresh start's; "IndexNewLevel" is capped at the number of
  // levels and no counter reads below 0 (logged).
  void LoadData() override;

  // The next level index by the rule.
  int GetIndex();
  // The next level not yet handed out as new, or a random repeat once all were.
  int NextLevel();
  bool IsSuccessRule(int level) const { return level >= indexNewLevel; }

  int IndexRepeatLevel() const { return indexRepeatLevel; }
  int IndexLaunchRule() const { return indexLaunchRule; }
  int IndexNewLevel() const { return indexNewLevel; }

  void VisitFields(engine::FieldVisitor& v) override {
    RuleCollection::VisitFields(v);
    v.Field("countRepeatLevelsBetweenNewLevels", countRepeatLevelsBetweenNewLevels);
    v.Field("countLaunchRuleBetweenNewLevels", countLaunchRuleBetweenNewLevels);
  }

  int countRepeatLevelsBetweenNewLevels = 1;  // R
  int countLaunchRuleBetweenNewLevels = 1;    // L

 private:
  void ResetCounters();

  int indexRepeatLevel = 0;
  int indexLaunchRule = 0;
  int indexNewLevel = 0;
};

}  // namespace Data::RulesCollection
