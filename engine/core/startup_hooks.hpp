#pragma once
// Work hung on the three moments of application start-up: before the splash screen, before the first
// scene loads, and after it has loaded. The game registers its hooks before the host boots the world;
// each runs once, in registration order, inside the exception boundary.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class StartupMoment { BeforeSplashScreen, BeforeSceneLoad, AfterSceneLoad };

class StartupHooks {
 public:
  void Register(StartupMoment moment, std::string name, std::function<void()> hook);
  void Run(StartupMoment moment);
  void Clear() { hooks_.clear(); }
  int Count(StartupMoment moment) const;

 private:
  struct Hook {
    StartupMoment moment;
    std::string name;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
};

}  // namespace engine
