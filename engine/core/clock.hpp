#pragma once
// Injectable clocks: the monotonic clock that drives frames, and the wall clock (UTC). Tests use the
// manual variants and never sleep.

#include <atomic>
#include <cstdint>

namespace engine {

// Monotonic seconds from an arbitrary origin. Thread-safe.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double NowSeconds() const = 0;
};

class SteadyClock final : public Clock {
 public:
  double NowSeconds() const override;
};

class ManualClock final : public Clock {
 public:
  double NowSeconds() const override { return now_.load(); }
  void Advance(double seconds) { now_.store(now_.load() + seconds); }
  void Set(double seconds) { now_.store(seconds); }

 private:
  std::atomic<double> now_{0.0};
};

// Wall-clock time in UTC. Thread-safe.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t UtcNowMilliseconds() const = 0;
  std::int64_t UtcNowSeconds() const { return UtcNowMilliseconds() / 1000; }
};

class SystemWallClock final : public WallClock {
 public:
  std::int64_t UtcNowMilliseconds() const override;
};

class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(std::int64_t ms = 1'700'000'000'000) : now_(ms) {}
  std::int64_t UtcNowMilliseconds() const override { return now_.load(); }
  void Set(std::int64_t ms) { now_.store(ms); }
  void Advance(std::int64_t ms) { now_.fetch_add(ms); }

 private:
  std::atomic<std::int64_t> now_;
};

}  // namespace engine
