#pragma once
// The level analytics: start, completion and restart of a level reach the kit's analytics with the
// level's 1-based number (the saved level + 1). Static; main thread.

#include <string>

namespace Game::Analytics {

class GameAnalytics {
 public:
  static constexpr const char* RESTART = "restart_event";

  // "trackLevelStarted" with the level asset's name; sent when the level's mode is started.
  static void AnalyticsStartLevel(const std::string& nameLevel);
  // "trackLevelCompleted" with the name and the score 0; sent as the end-of-level animation starts,
  // before the saved level goes up, so start and completion carry the same number.
  static void AnalyticsCompleteLevel(const std::string& nameLevel);
  // The event "restart_event" with the level's number.
  static void AnalyticsRestartLevel();
};

}  // namespace Game::Analytics
