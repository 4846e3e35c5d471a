/*
 * Narrows a general order rule to the one supported kind, sharing ownership of the rule with the
 * caller.
 */
#include "shell/levels/book_rules_collection.hpp"

#include <stdexcept>

namespace Data::RulesCollection {

BookRulesCollection::BookRulesCollection(const std::shared_ptr<RuleCollection>& ruleCollection) {
  RuleQueueRepeatLevel = std::dynamic_pointer_cast<Data::RulesCollection::RuleQueueRepeatLevel>(ruleCollection);
  // The cast gives null both for an empty pointer and for another kind of rule.
  if (!RuleQueueRepeatLevel) throw std::out_of_range("ruleCollection: the order rule is not a RuleQueueRepeatLevel");
  SelectRuleCollection = TypeRuleCollection::RuleQueueRepeatLevel;
}

}  // namespace Data::RulesCollection
