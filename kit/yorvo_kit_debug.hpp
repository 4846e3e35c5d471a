#pragma once
// The kit's own log. Lines are written only while the remote configuration has switched kit logging
// on (runtime.debug of at least 1) and the master off switch is off, so a release run logs nothing.
// Log and LogWarning prefix "[YorvoKit Tarnell]: ", LogError "[YorvoKit Tarnell][Error]: "; lines
// also go to the native library's debug console while runtime.debug is at least 1. Callable from any
// thread (native callbacks log): the switches are atomic and the engine log is thread-safe.

#include <atomic>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace YorvoKitInternal {

class YorvoKitDebug {
 public:
  enum class LogLevel { Verbose = 0, Warning = 1, Error = 2 };

  static constexpr std::string_view kTag = "[YorvoKit Tarnell]: ";
  static constexpr std::string_view kErrorTag = "[YorvoKit Tarnell][Error]: ";

  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  // Formats with "{0}"-style places and writes the text without the tag.
  template <class... A>
  static void LogFormat(std::string_view format, A&&... args) {
    if (!Passes()) return;
    try {
      WriteUntagged(fmt::vformat(format, fmt::make_format_args(args...)));
    } catch (const fmt::format_error&) {
      WriteUntagged(std::string(format));
    }
  }

  // Switched on or off when a remote configuration is applied (runtime.debug of at least 1). The
  // master switch wins.
  static void SetDebugFlag(bool on);
  static bool DebugFlag() { return _debugFlag.load(); }
  static void SetMasterOff(bool off) { _masterOff.store(off); }
  static bool MasterOff() { return _masterOff.load(); }
  static LogLevel Level() { return _level.load(); }

  // Back to the start state (tests).
  static void Reset();

 private:
  static bool Passes() { return !_masterOff.load() && _debugFlag.load(); }
  static void Write(LogLevel level, std::string_view tag, std::string_view text);
  static void WriteUntagged(const std::string& text);

  static std::atomic<bool> _debugFlag;
  static std::atomic<bool> _masterOff;
  static std::atomic<LogLevel> _level;
};

}  // namespace YorvoKitInternal
