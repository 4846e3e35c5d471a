#include "kit/managers/remote_config_manager.hpp"

#include <string_view>

#include "engine/core/log.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

RemoteConfigManager& RemoteConfigManager::Instance() {
  static RemoteConfigManager instance;
  return instance;
}

RemoteConfigManager::RemoteConfigManager() : _config(std::make_shared<const RemoteConfig>()) {}

std::shared_ptr<const RemoteConfig> RemoteConfigManager::Config() const {
  std::lock_guard lock(_configLock);
  return _config;
}

namespace {

// A delivered text as a report carries it: its first kMaxReportedText bytes (cut on a character
// boundary), so a megabyte of garbage does not become a megabyte of analytics per delivery.
std::string Excerpt(std::string_view text) {
  if (text.size() <= RemoteConfigManager::kMaxReportedText) return std::string(text);
  std::size_t cut = RemoteConfigManager::kMaxReportedText;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The engine log's line for a refused text, written whether or not the kit log is on; it gives the
// size, never the text itself.
void WarnRefused(std::size_t size, const char* why) {
  engine::Log::Warning("[RemoteConfigManager] A remote configuration of " + std::to_string(size) + " bytes was refused (" +
                       why + "); the previous one is kept");
}

}  // namespace

void RemoteConfigManager::ConfigInitialized(const std::string& delivered) {
  // A byte-order mark in front of the object is an editor's, not a fault of the configuration.
  std::string_view json = delivered;
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
  if (json.empty() || json.front() != '{') {
    WarnRefused(delivered.size(), "it is not a JSON object");
    QVUtils::HandleError("[RemoteConfigManager] No data: " + Excerpt(delivered));
    return;
  }
  auto parsed = std::make_shared<RemoteConfig>();
  if (!QVUtils::TryDeserializeJson(std::string(json), *parsed)) {
    WarnRefused(delivered.size(), "it does not read as a configuration");
    QVUtils::HandleError("[RemoteConfigManager] The remote configuration does not read; the previous one is kept");
    return;
  }
  {
    std::lock_guard lock(_configLock);
    _config = parsed;
  }
  _runtimeDebug.store(parsed->runtime.debug);
  bool wasApplied = _initialized.exchange(true);
  if (wasApplied) {
    // A failing listener must not keep the rest of the configuration from taking effect.
    try {
      QVManager::Instance().Config()->remoteConfigUpdated.Invoke();
    } catch (...) {
      QVUtils::HandleError("[RemoteConfigManager] remoteConfigUpdated listener exception: " +
                           QVUtils::ExceptionMessage(std::current_exception()));
    }
  }
  if (parsed->runtime.debug >= 1) {
    DebugService::Instance().InitDebugService();
    YorvoKitDebug::SetDebugFlag(true);
  } else {
    YorvoKitDebug::SetDebugFlag(false);
  }
}

void RemoteConfigManager::Reset() {
  {
    std::lock_guard lock(_configLock);
    _config = std::make_shared<const RemoteConfig>();
  }
  _initialized.store(false);
  _runtimeDebug.store(0);
}

}  // namespace YorvoKitInternal
