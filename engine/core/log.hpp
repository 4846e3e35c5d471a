#pragma once
// The engine log: info, warning and error lines from every subsystem and from the game. Process-wide
// and thread-safe (native callbacks and HTTP workers may log). A global switch silences it; sinks
// receive every line that passes the switch, so tests can read what was written.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
};

// Receives log lines. Write is called under the log's lock, from whatever thread logged.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Keeps every line in memory; tests read it.
class MemoryLogSink final : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> Entries() const;
  // Number of lines of the level (any level when none is given) that contain `text`.
  int Count(std::string_view text, const LogLevel* level = nullptr) const;
  int CountLevel(LogLevel level) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // The switch the game turns off after start-up. On by default.
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Lines also go to standard error while this is on (the default). Tests may turn it off.
  static void SetConsoleOutput(bool enabled);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
};

// Installs a memory sink for its lifetime (and turns the log on, restoring the switch afterwards).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  MemoryLogSink& Sink() { return *sink_; }
  int Count(std::string_view text) const { return sink_->Count(text); }
  int Errors() const { return sink_->CountLevel(LogLevel::Error); }
  int Warnings() const { return sink_->CountLevel(LogLevel::Warning); }
  bool Contains(std::string_view text) const { return sink_->Contains(text); }
  std::vector<LogEntry> Entries() const { return sink_->Entries(); }

 private:
  std::shared_ptr<MemoryLogSink> sink_;
  bool wasEnabled_;
};

}  // namespace engine
