#pragma once
// The studio log: one line per call into the engine log, behind a process-wide level switch. The data
// store, the panel parameters, the preloader, the settings record and the sound player report through
// it. Static; the level is plain process state that tests reset with SetLogLevel(LogLevel::Log).

#include <cstdint>
#include <string>
#include <string_view>

namespace Quelvar::Core::Ui {

enum class LogLevel : std::int32_t { Log = 0, Disabled = 1, FullLog = 2 };

class Logger {
 public:
  static void SetLogLevel(LogLevel level);
  static LogLevel GetLogLevel();

  // Development builds always log; otherwise everything but Disabled does. Evaluated on every call.
  static bool CanShowMessage();

  // "QuelvarLog Message " + title + " : " + message, and likewise for the other two levels. Callers
  // seldom pass a title, so a line usually shows two blanks before the colon.
  static void Message(std::string_view message, std::string_view title = {});
  static void Warning(std::string_view message, std::string_view title = {});
  static void Error(std::string_view message, std::string_view title = {});

  // The line as written, for the three writers above.
  static std::string Compose(std::string_view prefix, std::string_view title, std::string_view message);

 private:
  static LogLevel m_logLevel;
};

}  // namespace Quelvar::Core::Ui
