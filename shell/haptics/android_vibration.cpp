/*
 * Plays haptics through Java calls, with all state in static members shared by the whole process.
 * The first request or support query runs Init, which fetches the vibrator and then fills three
 * function slots with either the effect-based or the legacy way of vibrating. Later requests just
 * call the slot, so they need not know the API level. Java work started by a request or query runs
 * inside Guarded, where the first exception ends haptics until Reset.
 */
#include "shell/haptics/android_vibration.hpp"

#include <exception>

#include "engine/bridge/java_value.hpp"
#include "engine/core/log.hpp"
#include "shell/haptics/vibro_manager.hpp"

namespace Quivra {

std::function<void()> AndroidVibration::_selectionVibro;
std::function<void(ImpactFeedback)> AndroidVibration::_impactVibro;
std::function<void(NotificationFeedback)> AndroidVibration::_notificationVibro;
std::shared_ptr<engine::JavaClass> AndroidVibration::tarnellPlayer;
std::shared_ptr<engine::JavaObject> AndroidVibration::vibrator;
std::shared_ptr<engine::JavaObject> AndroidVibration::currentActivity;
std::shared_ptr<engine::JavaClass> AndroidVibration::_vibrationEffectClass;
std::shared_ptr<engine::JavaObject> AndroidVibration::selectionEffect;
std::map<std::int32_t, std::shared_ptr<engine::JavaObject>> AndroidVibration::impactVibrationEffects;
std::map<std::int32_t, std::shared_ptr<engine::JavaObject>> AndroidVibration::notificationVibrationEffects;
bool AndroidVibration::_isInited = false;
bool AndroidVibration::_initAttempted = false;
bool AndroidVibration::_isFailed = false;

namespace {

engine::JavaArray Longs(const std::vector<std::int64_t>& values) {
  engine::JavaArray out;
  out.reserve(values.size());
  for (std::int64_t v : values) out.emplace_back(v);
  return out;
}

engine::JavaArray Ints(const std::vector<std::int32_t>& values) {
  engine::JavaArray out;
  out.reserve(values.size());
  for (std::int32_t v : values) out.emplace_back(v);
  return out;
}

}  // namespace

// Returns true only when the step ran to its end. After one failure no further step is started, so
// the error is logged once and not on every tap.
bool AndroidVibration::Guarded(std::string_view what, const std::function<void()>& step) {
  if (_isFailed) return false;
  std::string reason;
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "unknown exception";
  }
  // The flags change before logging, so the bridge already counts as unusable and VibroManager as
  // off by the time the error is written.
  _isFailed = true;
  _isInited = false;
  VibroManager::SwitchOffAfterFailure();
  engine::Log::Error("Quivra: haptics switched off, the vibrator failed in " + std::string(what) + ": " + reason);
  return false;
}

// Clearing _initAttempted is what lets the next request run Init again; clearing the handles alone
// would leave the bridge unusable.
void AndroidVibration::Reset() {
  _selectionVibro = nullptr;
  _impactVibro = nullptr;
  _notificationVibro = nullptr;
  tarnellPlayer.reset();
  vibrator.reset();
  currentActivity.reset();
  _vibrationEffectClass.reset();
  selectionEffect.reset();
  impactVibrationEffects.clear();
  notificationVibrationEffects.clear();
  _isInited = false;
  _initAttempted = false;
  _isFailed = false;
}

bool AndroidVibration::EnsureInit() {
  if (!_initAttempted) {
    // Set before Init runs, so a failed initialisation is not tried again on each request.
    _initAttempted = true;
    Guarded("initialisation", &Init);
  }
  return _isInited && !_isFailed;
}

// Throws on any missing piece and relies on Guarded, through EnsureInit, to catch it. The order
// matters: the vibrator comes from the activity, and the activity from the player class.
void AndroidVibration::Init() {
  impactVibrationEffects.clear();
  notificationVibrationEffects.clear();
  tarnellPlayer = std::make_shared<engine::JavaClass>(kPlayerClass);
  currentActivity = tarnellPlayer->GetStatic<std::shared_ptr<engine::JavaObject>>("currentActivity");
  if (!currentActivity) throw std::runtime_error("the player has no current activity");
  vibrator = currentActivity->Call<std::shared_ptr<engine::JavaObject>>("getSystemService", "vibrator");
  if (!vibrator) throw std::runtime_error("the activity has no vibrator service");
  InitFeedbacks();
  // Set last, so an exception in any earlier step leaves the bridge marked as not initialised.
  _isInited = true;
}

// Not guarded itself: a failing read throws to the caller, so this class calls it only from within
// guarded steps.
int AndroidVibration::sdkVersion() {
  // A class handle made for this one read and dropped afterwards.
  engine::JavaClass version(kBuildVersionClass);
  return version.GetStatic<std::int32_t>("SDK_INT");
}

bool AndroidVibration::hasVibrator() {
  if (!EnsureInit()) return false;
  bool result = false;
  Guarded("hasVibrator", [&] { result = vibrator->Call<bool>("hasVibrator"); });
  // A query that fails midway reports false, the same answer as a device without a vibrator.
  return result && !_isFailed;
}

bool AndroidVibration::hasAmplituideControl() {
  if (!EnsureInit()) return false;
  bool result = false;
  // The version test must come first: the vibrator's hasAmplitudeControl method exists only from
  // API level 26, and calling it on 25 would fail and switch haptics off.
  Guarded("hasAmplitudeControl", [&] { result = sdkVersion() > 25 && vibrator->Call<bool>("hasAmplitudeControl"); });
  return result && !_isFailed;
}

// hasVibrator goes first because it triggers the initialisation that sets _isInited; read the
// other way round, the first call would give false.
bool AndroidVibration::IsSupport() { return hasVibrator() && _isInited; }

bool AndroidVibration::IsSupportIntensityLevel() { return hasVibrator() && hasAmplituideControl() && _isInited; }

void AndroidVibration::Selection() {
  if (!EnsureInit() || !_selectionVibro) return;
  Guarded("selection", _selectionVibro);
}

void AndroidVibration::Impact(ImpactFeedback impact) {
  if (!EnsureInit() || !_impactVibro) return;
  Guarded("impact", [impact] { _impactVibro(impact); });
}

void AndroidVibration::Notification(NotificationFeedback notification) {
  if (!EnsureInit() || !_notificationVibro) return;
  Guarded("notification", [notification] { _notificationVibro(notification); });
}

// Level 26 is where VibrationEffect was introduced, so level 25 and below must not reach the three
// effect builders.
void AndroidVibration::InitFeedbacks() {
  if (sdkVersion() < 26) {
    InitOldVibration();
    return;
  }
  InitSelectionFeedback();
  InitImpactFeedbacks();
  InitNotificationFeedbacks();
}

void AndroidVibration::InitOldVibration() {
  _selectionVibro = [] { OldVibrate(1); };
  _impactVibro = [](ImpactFeedback impact) { CreateOldVibration(impact); };
  _notificationVibro = [](NotificationFeedback notification) { CreateOldVibration(notification); };
}

// Created on first use and then kept, so older devices, which lack the Java class, do not look it
// up during initialisation.
engine::JavaClass& AndroidVibration::VibrationEffectClass() {
  if (!_vibrationEffectClass) _vibrationEffectClass = std::make_shared<engine::JavaClass>(kVibrationEffectClass);
  return *_vibrationEffectClass;
}

// A null effect is turned into an exception here. During Init this means one effect that cannot be
// built disables haptics as a whole, rather than leaving a gap found later.
std::shared_ptr<engine::JavaObject> AndroidVibration::MakeOneShot(std::int64_t milliseconds, std::int32_t amplitude) {
  auto effect = VibrationEffectClass().CallStatic<std::shared_ptr<engine::JavaObject>>("createOneShot", milliseconds, amplitude);
  if (!effect) throw std::runtime_error("createOneShot returned no effect");
  return effect;
}

std::shared_ptr<engine::JavaObject> AndroidVibration::MakeWaveform(const std::vector<std::int64_t>& timings,
                                                                   const std::vector<std::int32_t>& amplitudes,
                                                                   std::int32_t repeat) {
  auto effect =
      VibrationEffectClass().CallStatic<std::shared_ptr<engine::JavaObject>>("createWaveform", Longs(timings), Ints(amplitudes), repeat);
  if (!effect) throw std::runtime_error("createWaveform returned no effect");
  return effect;
}

void AndroidVibration::InitSelectionFeedback() {
  selectionEffect = MakeOneShot(1, 1);
  // The lambda captures nothing and reads the static selectionEffect when it runs, so it needs the
  // effect to be still in place at that time.
  _selectionVibro = [] { CreateVibrationEffect(selectionEffect); };
}

void AndroidVibration::InitImpactFeedbacks() {
  if (!impactVibrationEffects.empty()) impactVibrationEffects.clear();
  // The first number is the length in milliseconds and the second the strength, on Android's scale
  // of 1 to 255. Light and Soft thus last equally long, 20 ms, but differ in strength, 30 against
  // 20.
  impactVibrationEffects[static_cast<std::int32_t>(ImpactFeedback::Light)] = MakeOneShot(20, 30);
  impactVibrationEffects[static_cast<std::int32_t>(ImpactFeedback::Medium)] = MakeOneShot(50, 45);
  impactVibrationEffects[static_cast<std::int32_t>(ImpactFeedback::Heavy)] = MakeOneShot(80, 60);
  impactVibrationEffects[static_cast<std::int32_t>(ImpactFeedback::Soft)] = MakeOneShot(20, 20);
  impactVibrationEffects[static_cast<std::int32_t>(ImpactFeedback::Rigid)] = MakeOneShot(100, 60);
  _impactVibro = [](ImpactFeedback impact) { CreateVibrationEffect(impact); };
}

void AndroidVibration::InitNotificationFeedbacks() {
  if (!notificationVibrationEffects.empty()) notificationVibrationEffects.clear();
  // In the success waveform 255 is the second timing (milliseconds), not an amplitude.
  notificationVibrationEffects[static_cast<std::int32_t>(NotificationFeedback::Success)] = MakeWaveform({60, 255}, {10, 40}, -1);
  notificationVibrationEffects[static_cast<std::int32_t>(NotificationFeedback::Warning)] = MakeOneShot(130, 50);
  // Each timing is paired with the amplitude at the same position: 60 ms at 10, 130 ms at 150,
  // then 60 ms at 60, 250 ms in total. The repeat index -1 means the waveform plays once.
  notificationVibrationEffects[static_cast<std::int32_t>(NotificationFeedback::Error)] =
      MakeWaveform({60, 130, 60}, {10, 150, 60}, -1);
  _notificationVibro = [](NotificationFeedback notification) { CreateVibrationEffect(notification); };
}

// Builds a new effect on every call, unlike the overloads below, which play prepared ones. It
// throws on failure, so it must run inside Guarded.
void AndroidVibration::CreateVibrationEffect(const std::string& function, const engine::JavaArgs& args) {
  engine::JavaValue effect = VibrationEffectClass().CallStaticWith(function, args);
  vibrator->Call("vibrate", effect);
}

void AndroidVibration::CreateVibrationEffect(ImpactFeedback impact) {
  auto it = impactVibrationEffects.find(static_cast<std::int32_t>(impact));
  // A value without a prepared effect plays nothing and does not count as a failure.
  if (it != impactVibrationEffects.end()) CreateVibrationEffect(it->second);
}

void AndroidVibration::CreateVibrationEffect(NotificationFeedback notification) {
  auto it = notificationVibrationEffects.find(static_cast<std::int32_t>(notification));
  if (it != notificationVibrationEffects.end()) CreateVibrationEffect(it->second);
}

void AndroidVibration::CreateVibrationEffect(const std::shared_ptr<engine::JavaObject>& effect) {
  vibrator->Call("vibrate", effect);
}

void AndroidVibration::OldVibrate(std::int64_t milliseconds) { vibrator->Call("vibrate", milliseconds); }

// Android reads a legacy pattern as alternating pause and vibration, starting with a pause. {60,
// 200} therefore waits 60 ms and then vibrates for 200 ms; -1 plays it once.
void AndroidVibration::OldVibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  vibrator->Call("vibrate", Longs(pattern), repeat);
}

void AndroidVibration::CreateOldVibration(ImpactFeedback impact) {
  switch (impact) {
    case ImpactFeedback::Light: OldVibrate(20); break;
    case ImpactFeedback::Medium: OldVibrate(70); break;
    case ImpactFeedback::Heavy: OldVibrate(120); break;
    case ImpactFeedback::Soft:
    case ImpactFeedback::Rigid: break;  // no legacy form
  }
}

void AndroidVibration::CreateOldVibration(NotificationFeedback notification) {
  switch (notification) {
    case NotificationFeedback::Success: OldVibrate({60, 200}, -1); break;
    case NotificationFeedback::Warning: OldVibrate(130); break;
    case NotificationFeedback::Error: OldVibrate({60, 130, 30}, -1); break;
  }
}

// Without amplitude control the strength is dropped and only the duration is used.
void AndroidVibration::CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude) {
  if (!EnsureInit()) return;
  bool amplitudeControl = hasAmplituideControl();
  // The amplitude query is a guarded step of its own and may have just failed; its false result
  // must not be taken as a reason for the legacy call.
  if (_isFailed) return;
  Guarded("createOneShot", [&] {
    if (!amplitudeControl) {
      OldVibrate(milliseconds);
    } else {
      CreateVibrationEffect("createOneShot", engine::JavaArgs::Of(milliseconds, amplitude));
    }
  });
}

// Without amplitude control the amplitudes are dropped and the timings go out as a legacy pattern.
// Arguments that make the Java call throw end haptics for the rest of the run, like any other
// failure.
void AndroidVibration::CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<std::int32_t>& amplitudes,
                                      std::int32_t repeat) {
  if (!EnsureInit()) return;
  bool amplitudeControl = hasAmplituideControl();
  if (_isFailed) return;
  Guarded("createWaveform", [&] {
    if (!amplitudeControl) {
      OldVibrate(timings, repeat);
    } else {
      CreateVibrationEffect("createWaveform", engine::JavaArgs::Of(Longs(timings), Ints(amplitudes), repeat));
    }
  });
}

}  // namespace Quivra
