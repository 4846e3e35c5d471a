#include "kit/managers/remote_config_manager.hpp"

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

void RemoteConfigManager::ConfigInitialized(const std::string& json) {
  if (json.empty() || json.front() != '{') {
    QVUtils::HandleError("[RemoteConfigManager] No data: " + json);
    return;
  }
  auto parsed = std::make_shared<RemoteConfig>();
  if (!QVUtils::TryDeserializeJson(json, *parsed)) {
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
