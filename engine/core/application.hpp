#pragma once
// The application as the game sees it: identity (version, identifier, language, data folder), frame
// rate settings, opening addresses, and the pause, focus, quit and low-memory signals. The state lives
// in the current world; Application is its static face.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/async_operation.hpp"
#include "engine/core/build_info.hpp"
#include "engine/core/event.hpp"
#include "engine/core/system_language.hpp"
#include "engine/core/url_opener.hpp"

namespace engine {

struct ApplicationInfo {
  std::string version = BuildInfo::Version();
  std::string identifier = BuildInfo::Identifier();
  std::string productName = "Puzzle";
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::string persistentDataPath;  // chosen by the host; empty means "no storage"
  bool developmentBuild = false;
};

// Whether the device reports a way to the internet (a report only: requests are not stopped by it).
enum class NetworkReachability { NotReachable, Reachable };

struct ApplicationState {
  ApplicationInfo info;
  int targetFrameRate = -1;  // -1: the platform default
  int vSyncCount = 1;
  bool quitRequested = false;
  bool quitting = false;
  bool paused = false;
  bool focused = true;
  NetworkReachability internetReachability = NetworkReachability::Reachable;
  std::shared_ptr<UrlOpener> urlOpener = std::make_shared<LoggingUrlOpener>();
  // Frees assets that nothing uses any more; the asset layer installs it.
  std::function<void()> unloadUnusedAssets;
  Event<> lowMemory;
  Event<> quittingEvent;
  Event<bool> focusChanged;
};

class Application {
 public:
  static const std::string& Version();
  static const std::string& Identifier();
  static const std::string& ProductName();
  static SystemLanguage GetSystemLanguage();
  static const std::string& PersistentDataPath();
  static bool IsDevelopmentBuild();

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();
  static void SetVSyncCount(int count);

  // Opens a web or store address. Only "http:", "https:" and "market:" addresses pass; anything else
  // is refused with a warning and false.
  static bool OpenURL(const std::string& url);

  // True from the quit signal on (objects are being torn down).
  static bool IsQuitting();
  static bool IsPaused();
  // Asks the host to stop after the current frame.
  static void Quit();

  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

  // What the host reports about the internet ("--offline": not reachable). Tests set it.
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  static Event<>& LowMemory();
  static Event<>& Quitting();
  static Event<bool>& FocusChanged();
};

}  // namespace engine
