#include "engine/core/clock.hpp"

#include <chrono>

#include "engine/core/log.hpp"
#include "engine/core/url_opener.hpp"

namespace engine {

double SteadyClock::NowSeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemWallClock::UtcNowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void LoggingUrlOpener::Open(const std::string& url) { Log::Info("Open URL: " + url); }

}  // namespace engine
