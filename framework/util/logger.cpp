/*
 * Each writer asks CanShowMessage first and composes its line only when that passes, then hands it
 * to the engine log at the matching severity.
 */
#include "framework/util/logger.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace Quelvar::Core::Ui {

LogLevel Logger::m_logLevel = LogLevel::Log;

void Logger::SetLogLevel(LogLevel level) { m_logLevel = level; }
LogLevel Logger::GetLogLevel() { return m_logLevel; }

bool Logger::CanShowMessage() {
  // Without a world there is no build flag to read: count as a release build.
  engine::World* world = engine::World::TryCurrent();
  // The build flag is tested before the level, so Disabled silences nothing in a development
  // build.
  if (world != nullptr && world->App().info.developmentBuild) return true;
  // Log and FullLog pass alike, since the only test is against Disabled.
  return m_logLevel != LogLevel::Disabled;
}

std::string Logger::Compose(std::string_view prefix, std::string_view title, std::string_view message) {
  std::string line;
  // The 3 is the length of " : ", so the appends need no further allocation.
  line.reserve(prefix.size() + title.size() + 3 + message.size());
  line.append(prefix).append(title).append(" : ").append(message);
  return line;
}

void Logger::Message(std::string_view message, std::string_view title) {
  if (CanShowMessage()) engine::Log::Info(Compose("QuelvarLog Message ", title, message));
}

void Logger::Warning(std::string_view message, std::string_view title) {
  if (CanShowMessage()) engine::Log::Warning(Compose("QuelvarLog Warning ", title, message));
}

void Logger::Error(std::string_view message, std::string_view title) {
  if (CanShowMessage()) engine::Log::Error(Compose("QuelvarLog Error ", title, message));
}

}  // namespace Quelvar::Core::Ui
