#pragma once
// The typed holder of a collection's configured order rule: only RuleQueueRepeatLevel is known.
// Owned by the collection that built it.

#include <memory>

#include "shell/levels/rule_queue_repeat_level.hpp"

namespace Data::RulesCollection {

class BookRulesCollection {
 public:
  enum class TypeRuleCollection { RuleQueueRepeatLevel = 0 };

  // Throws std::out_of_range naming "ruleCollection" for a rule of another kind, or none.
  explicit BookRulesCollection(const std::shared_ptr<RuleCollection>& ruleCollection);

  TypeRuleCollection SelectRuleCollection = TypeRuleCollection::RuleQueueRepeatLevel;
  std::shared_ptr<Data::RulesCollection::RuleQueueRepeatLevel> RuleQueueRepeatLevel;
};

}  // namespace Data::RulesCollection
