#include "engine/core/clock.hpp"

#include <chrono>
#include <iostream>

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

// The console, not the engine log: start-up switches the log off in release builds, and a player
// of the desktop build must still see where a button would have taken them.
void LoggingUrlOpener::Open(const std::string& url) { std::cout << "Open URL: " << url << std::endl; }

}  // namespace engine
