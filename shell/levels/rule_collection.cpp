/*
 * Picks a random level index for the order rules in two passes: first among the indices not
 * queued, then, if none is left, among the whole range without the newest one. Init has to run
 * first, since without a queue nothing counts as recent.
 */
#include "shell/levels/rule_collection.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Data::RulesCollection {

void RuleCollection::Init(std::shared_ptr<Quelvar::Core::Extensions::QueueDataIndexing> queueDataIndexing, int maxElements) {
  _queueDataIndexing = std::move(queueDataIndexing);
  _maxElements = maxElements;
}

bool RuleCollection::IsHaveIndex(int index, const std::vector<int>& arrayIndexing) {
  return std::find(arrayIndexing.begin(), arrayIndexing.end(), index) != arrayIndexing.end();
}

int RuleCollection::RandomValue(int start, int end) {
  static const std::vector<int> kNone;
  const std::vector<int>& queued = _queueDataIndexing ? _queueDataIndexing->QueueIndexing() : kNone;
  std::vector<int> candidates;
  for (int i = start; i < end; ++i) {
    // For start 0, end 5 and a queue of 3, 1, 4 the candidates are 0 and 2.
    if (!IsHaveIndex(i, queued)) candidates.push_back(i);
  }
  if (candidates.empty()) {
    if (end <= start) {
      engine::Log::Warning("RandomValue: the range " + std::to_string(start) + ".." + std::to_string(end) +
                           " is empty; " + std::to_string(start) + " is used");
      return start;
    }
    // Every level of the range was chosen recently: repeat one, but not the one just played.
    const int current = queued.empty() ? -1 : queued.back();
    // For start 0, end 3 and a queue of 0, 1, 2 the draw is between 0 and 1.
    for (int i = start; i < end; ++i) {
      if (i != current) candidates.push_back(i);
    }
    // Still empty only when the range is the single index just played, which is then repeated.
    if (candidates.empty()) candidates.push_back(start);
    engine::Log::Warning("RandomValue: every level from " + std::to_string(start) + " to " + std::to_string(end - 1) +
                         " is in the recent-level queue; the draw is over all of them");
  }
  return candidates[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace Data::RulesCollection
