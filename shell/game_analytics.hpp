#pragma once
// The level analytics, as far as the puzzle mode calls them so far: the completion report. The ads
// and analytics glue completes this class (start and completion events through the kit); until then
// the reports are kept in memory so tests can read them.

#include <string>
#include <vector>

namespace Game::Analytics {

class GameAnalytics {
 public:
  // The end-of-level animation started for the level asset of that name.
  static void AnalyticsCompleteLevel(const std::string& nameLevel) { CompletedLevels().push_back(nameLevel); }

  static std::vector<std::string>& CompletedLevels() {
    static std::vector<std::string> levels;
    return levels;
  }
};

}  // namespace Game::Analytics
