// The static faces of the current world's state: Application, Time, Screen, SystemInfo, Culture.

#include "engine/core/application.hpp"
#include "engine/core/culture.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/system_info.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// App, T and S ask for the current world again on each call, so a setter followed by a getter
// reaches the same state only while that world stays current.
ApplicationState& App() { return World::Current().App(); }
TimeState& T() { return World::Current().TimeData(); }
ScreenState& S() { return World::Current().ScreenData(); }

bool HasScheme(const std::string& url, const char* scheme) {
  std::size_t n = std::char_traits<char>::length(scheme);
  if (url.size() <= n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}
}  // namespace

// ---- Application ----
const std::string& Application::Version() { return App().info.version; }
const std::string& Application::Identifier() { return App().info.identifier; }
const std::string& Application::ProductName() { return App().info.productName; }
SystemLanguage Application::GetSystemLanguage() { return App().info.systemLanguage; }
const std::string& Application::PersistentDataPath() { return App().info.persistentDataPath; }
bool Application::IsDevelopmentBuild() { return App().info.developmentBuild; }
int Application::TargetFrameRate() { return App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { App().targetFrameRate = fps; }
int Application::VSyncCount() { return App().vSyncCount; }
void Application::SetVSyncCount(int count) { App().vSyncCount = count; }

bool Application::OpenURL(const std::string& url) {
  if (!(HasScheme(url, "http:") || HasScheme(url, "https:") || HasScheme(url, "market:"))) {
    Log::Warning("Refused to open an address that is not http, https or market: " + url);
    return false;
  }
  auto opener = App().urlOpener;
  if (!opener) return false;
  // Guard turns an exception from Open into a log line and false, so true means only that Open
  // returned.
  return Guard("Exception opening URL", [&] { opener->Open(url); });
}

// Asks TryCurrent rather than Current so that it can be called when no world exists; that case
// counts as quitting, which suits destructors that run late.
bool Application::IsQuitting() {
  World* w = World::TryCurrent();
  return !w || w->App().quitting;
}
bool Application::IsPaused() { return App().paused; }
// Only raises a flag and returns, so the caller's remaining code still runs.
void Application::Quit() { App().quitRequested = true; }

// The work runs synchronously and the operation is already finished when the caller gets it. A
// missing hook or one that throws still yields a finished operation; the exception appears only in
// the log.
std::shared_ptr<AsyncOperation> Application::UnloadUnusedAssets() {
  auto op = std::make_shared<AsyncOperation>();
  if (App().unloadUnusedAssets) Guard("Exception unloading unused assets", App().unloadUnusedAssets);
  op->Finish();
  return op;
}

NetworkReachability Application::InternetReachability() { return App().internetReachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { App().internetReachability = reachability; }

// These events belong to the current world and are handed out by reference. Keep them as
// references when subscribing, since a copied Event starts empty and its handlers would not hear
// the world's raises.
Event<>& Application::LowMemory() { return App().lowMemory; }
Event<>& Application::Quitting() { return App().quittingEvent; }
Event<bool>& Application::FocusChanged() { return App().focusChanged; }

// ---- Time ----
float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds < 0 ? 0 : seconds; }
// The clock is kept as a double and narrowed here. At 100000 seconds neighbouring floats are about
// 0.008 apart, so long-running code that takes differences should use TimeAsDouble.
float Time::TimeSinceStart() { return static_cast<float>(T().time); }
float Time::UnscaledTimeSinceStart() { return static_cast<float>(T().unscaledTime); }
double Time::TimeAsDouble() { return T().time; }
double Time::UnscaledTimeAsDouble() { return T().unscaledTime; }
float Time::TimeScale() { return T().timeScale; }
// Negative scales are stored as zero: -0.5 becomes 0.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
int Time::FrameCount() { return T().frameCount; }
int Time::CaptureFramerate() { return T().captureFramerate; }
void Time::SetCaptureFramerate(int fps) { T().captureFramerate = fps < 0 ? 0 : fps; }
bool Time::InFixedStep() { return T().inFixedStep; }

// ---- Screen ----
int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
Rect Screen::SafeArea() { return S().safeArea; }
ScreenOrientation Screen::Orientation() { return S().orientation; }
void Screen::SetSize(int width, int height) {
  S().width = width;
  S().height = height;
  // A new size resets the safe area to the full screen, so SetSafeArea has to follow SetSize, not
  // precede it.
  S().safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
}
void Screen::SetSafeArea(Rect area) { S().safeArea = area; }
void Screen::Hold(int width, int height) { S().Hold(width, height); }
void Screen::Release() { S().Release(); }
bool Screen::IsHeld() { return S().IsHeld(); }

// ---- SystemInfo ----
const std::string& SystemInfo::OperatingSystem() { return World::Current().System().operatingSystem; }
int SystemInfo::SystemMemorySize() { return World::Current().System().systemMemorySizeMb; }
const std::string& SystemInfo::EngineVersion() { return World::Current().System().engineVersion; }
const std::string& SystemInfo::DeviceModel() { return World::Current().System().deviceModel; }
RuntimePlatform SystemInfo::Platform() { return World::Current().System().platform; }

// ---- Culture ----
const NumberFormat& Culture::Current() { return World::Current().CultureFormat(); }
// Assigns into the world's own format object, so references obtained earlier from Current see the
// new values.
void Culture::SetCurrent(NumberFormat format) { World::Current().CultureFormat() = std::move(format); }
const NumberFormat& Culture::Invariant() {
  // Built on first use and independent of any world, so the reference stays valid across world
  // changes.
  static const NumberFormat invariant{".", ",", "invariant"};
  return invariant;
}

}  // namespace engine
