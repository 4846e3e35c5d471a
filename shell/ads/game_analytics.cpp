/*
 * Forwards level events to the kit, reading the saved level at the moment of the call, so callers
 * must report before that level changes.
 */
#include "shell/ads/game_analytics.hpp"

#include "kit/yorvo_kit.hpp"
#include "shell/records/player.hpp"

namespace Game::Analytics {

void GameAnalytics::AnalyticsStartLevel(const std::string& nameLevel) {
  YorvoKit::trackLevelStarted(nameLevel, Game::Data::Player::Level() + 1);
}

void GameAnalytics::AnalyticsCompleteLevel(const std::string& nameLevel) {
  YorvoKit::trackLevelCompleted(nameLevel, Game::Data::Player::Level() + 1, 0);
}

// No level name is sent here.
void GameAnalytics::AnalyticsRestartLevel() { YorvoKit::trackEvent(RESTART, Game::Data::Player::Level() + 1); }

}  // namespace Game::Analytics
