/*
 * Sends each log message to stderr and to the registered sinks, all under one process-wide state.
 * A single mutex guards the sink list and keeps messages from different threads in one order,
 * while the two switches are atomics. The memory sink stores entries for later counting, and the
 * scoped capture installs one for its lifetime.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::atomic<bool> enabled{true};
  std::atomic<bool> console{true};
};

// A function-local static is built on first use, so static initialisers elsewhere can already log.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void MemoryLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> MemoryLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

// A null level counts all levels. Empty text is found at position 0 of every message, which
// CountLevel relies on.
int MemoryLogSink::Count(std::string_view text, const LogLevel* level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return (level == nullptr || e.level == *level) && e.message.find(text) != std::string::npos;
  }));
}

int MemoryLogSink::CountLevel(LogLevel level) const { return Count("", &level); }

void MemoryLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // Tested before the copy and the lock, so disabled logging stays cheap.
  if (!s.enabled.load(std::memory_order_relaxed)) return;
  LogEntry entry{level, std::string(message)};
  std::lock_guard lock(s.mutex);
  if (s.console.load(std::memory_order_relaxed)) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
  }
  // Sinks run with the mutex held, and std::mutex is not recursive: a sink must not log or add or
  // remove sinks from its Write.
  for (auto& sink : s.sinks) sink->Write(entry);
}

void Log::SetEnabled(bool enabled) { State().enabled.store(enabled); }
bool Log::Enabled() { return State().enabled.load(); }
void Log::SetConsoleOutput(bool enabled) { State().console.store(enabled); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()), wasEnabled_(Log::Enabled()) {
  Log::SetEnabled(true);
  Log::AddSink(sink_);
}

// Restores the switch as the constructor found it, so captures should end in reverse order of
// creation.
ScopedLogCapture::~ScopedLogCapture() {
  Log::RemoveSink(sink_);
  Log::SetEnabled(wasEnabled_);
}

}  // namespace engine
