/*
 * Writes the kit's log lines to the engine log and, when the remote debug value allows, to the
 * native console too. The tagged calls all go through Write, which tests the switches before it
 * builds any text. WriteUntagged tests nothing and skips the native console, so its caller does
 * the check.
 */
#include "kit/yorvo_kit_debug.hpp"

#include "engine/core/log.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"

namespace YorvoKitInternal {

std::atomic<bool> YorvoKitDebug::_debugFlag{false};
std::atomic<bool> YorvoKitDebug::_masterOff{false};
std::atomic<YorvoKitDebug::LogLevel> YorvoKitDebug::_level{YorvoKitDebug::LogLevel::Verbose};

namespace {
// A line written while the kit hands a line to the native console is not handed on again.
thread_local bool forwarding = false;

const char* LevelName(YorvoKitDebug::LogLevel level) {
  switch (level) {
    case YorvoKitDebug::LogLevel::Error: return "error";
    case YorvoKitDebug::LogLevel::Warning: return "warning";
    case YorvoKitDebug::LogLevel::Verbose: return "verbose";
  }
  return "verbose";
}
}  // namespace

void YorvoKitDebug::Log(std::string_view text) { Write(LogLevel::Verbose, kTag, text); }
void YorvoKitDebug::LogWarning(std::string_view text) { Write(LogLevel::Warning, kTag, text); }
void YorvoKitDebug::LogError(std::string_view text) { Write(LogLevel::Error, kErrorTag, text); }

// The master switch is folded in at this moment: turning logging on while it is set stores false,
// and clearing it later does not bring logging back until this is called again.
void YorvoKitDebug::SetDebugFlag(bool on) { _debugFlag.store(on && !_masterOff.load()); }

void YorvoKitDebug::Reset() {
  _debugFlag.store(false);
  _masterOff.store(false);
  _level.store(LogLevel::Verbose);
}

void YorvoKitDebug::Write(LogLevel level, std::string_view tag, std::string_view text) {
  if (!Passes()) return;
  // Records the level of the latest line that passed; it filters nothing.
  _level.store(level);
  std::string line = std::string(tag) + std::string(text);
  switch (level) {
    case LogLevel::Error: engine::Log::Error(line); break;
    case LogLevel::Warning: engine::Log::Warning(line); break;
    case LogLevel::Verbose: engine::Log::Info(line); break;
  }
  // The flag is tested first, so a nested line on this thread ends here without asking the remote
  // configuration again.
  if (forwarding || RemoteConfigManager::Instance().RuntimeDebug() < 1) return;
  forwarding = true;
  QVBridgeManager::Instance().DebugConsoleLog(line, LevelName(level));
  forwarding = false;
}

void YorvoKitDebug::WriteUntagged(const std::string& text) { engine::Log::Info(text); }

}  // namespace YorvoKitInternal
