#pragma once
// The device service that opens a web or store address. The application checks the scheme before it
// gets here; implementations only open.

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

// Prints "Open URL: <address>" to the standard output instead of opening it (the desktop build).
class LoggingUrlOpener final : public UrlOpener {
 public:
  void Open(const std::string& url) override;
};

// Records every address it was asked to open (tests).
class RecordingUrlOpener final : public UrlOpener {
 public:
  void Open(const std::string& url) override {
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
  }
  std::vector<std::string> Opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

}  // namespace engine
