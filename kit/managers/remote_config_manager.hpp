#pragma once
// Keeps the publisher's remote configuration: a default one from the start, replaced by each one the
// native side delivers. The current configuration is read from more than one thread (the kit's log
// asks whether runtime.debug is on), so it is an immutable snapshot swapped under a lock; readers keep
// the snapshot they got for as long as they need it. One instance in its static Instance.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "kit/config/remote_config.hpp"

namespace YorvoKitInternal {

class RemoteConfigManager {
 public:
  static RemoteConfigManager& Instance();

  // The current configuration (never null). Any thread.
  std::shared_ptr<const RemoteConfig> Config() const;
  // A configuration has been applied. Any thread.
  bool Initialized() const { return _initialized.load(); }
  // runtime.debug of the current configuration. Any thread.
  int RuntimeDebug() const { return _runtimeDebug.load(); }

  // How much of a refused text its report carries.
  static constexpr std::size_t kMaxReportedText = 256;

  // Applies a delivered configuration text (main thread); a leading UTF-8 byte-order mark is
  // skipped. A text that is empty or does not start with "{" is reported as
  // "[RemoteConfigManager] No data: " + text (its first kMaxReportedText bytes); a text that does
  // not read as a configuration is reported; either refusal is also one warning in the engine log
  // (with the text's size, not the text), and the current configuration, Initialized and the update
  // listeners stay as they were. Otherwise the text becomes the configuration; when one had been applied
  // before, the kit configuration's remoteConfigUpdated is raised; with runtime.debug of at least 1
  // the debug service starts and the kit log is switched on (off otherwise).
  void ConfigInitialized(const std::string& json);

  // Back to a fresh default configuration (tests).
  void Reset();

 private:
  RemoteConfigManager();

  mutable std::mutex _configLock;
  std::shared_ptr<const RemoteConfig> _config;
  std::atomic<bool> _initialized{false};
  std::atomic<int> _runtimeDebug{0};
};

}  // namespace YorvoKitInternal
