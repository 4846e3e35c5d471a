#pragma once
// The bridge to the Android vibrator through the engine's Java bridge. On first use it takes the
// player's current activity and its vibrator service and prepares every vibration effect once
// ("android.os.VibrationEffect", from API level 26 on), or sets up the legacy durations and patterns
// on older devices; a request then plays the prepared effect. Static; main thread only.
//
// A failing Java call (no vibrator service, a refused permission, a missing class or method) never
// reaches the caller: it is caught here, logged once, and haptics are switched off for the rest of
// the run (IsSupport false, VibroManager off); later requests are dropped silently.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/java_args.hpp"
#include "engine/bridge/java_class.hpp"
#include "engine/bridge/java_object.hpp"
#include "shell/haptics/impact_feedback.hpp"
#include "shell/haptics/notification_feedback.hpp"

namespace Quivra {

class AndroidVibration {
 public:
  // The engine's Java player class, whose static "currentActivity" is the running activity.
  static constexpr const char* kPlayerClass = "com.tarnell.player.TarnellPlayer";
  static constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";
  static constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";

  // The device has a vibrator and the bridge finished its initialisation (and nothing failed).
  static bool IsSupport();
  static bool IsSupportIntensityLevel();
  static bool isAndroid() { return true; }
  static bool hasVibrator();
  // API level 26 or later and the vibrator's amplitude control.
  static bool hasAmplituideControl();
  // "SDK_INT", read anew on every call.
  static int sdkVersion();

  static void Selection();
  static void Impact(ImpactFeedback impact);
  static void Notification(NotificationFeedback notification);

  // Not called by the game: one-off effects with the legacy fallback without amplitude control.
  static void CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude);
  static void CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<std::int32_t>& amplitudes,
                             std::int32_t repeat);

  // Back to the state of a fresh process: nothing prepared, nothing failed (tests).
  static void Reset();

 private:
  // Runs the one-time initialisation on first use; false when the bridge is not usable.
  static bool EnsureInit();
  static void Init();
  static void InitFeedbacks();
  static void InitOldVibration();
  static void InitSelectionFeedback();
  static void InitImpactFeedbacks();
  static void InitNotificationFeedbacks();

  static engine::JavaClass& VibrationEffectClass();
  static std::shared_ptr<engine::JavaObject> MakeOneShot(std::int64_t milliseconds, std::int32_t amplitude);
  static std::shared_ptr<engine::JavaObject> MakeWaveform(const std::vector<std::int64_t>& timings,
                                                          const std::vector<std::int32_t>& amplitudes, std::int32_t repeat);

  // The named static function of the effect class with `args`, its result passed to "vibrate".
  static void CreateVibrationEffect(const std::string& function, const engine::JavaArgs& args);
  static void CreateVibrationEffect(ImpactFeedback impact);
  static void CreateVibrationEffect(NotificationFeedback notification);
  static void CreateVibrationEffect(const std::shared_ptr<engine::JavaObject>& effect);
  static void OldVibrate(std::int64_t milliseconds);
  static void OldVibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
  static void CreateOldVibration(ImpactFeedback impact);
  static void CreateOldVibration(NotificationFeedback notification);

  // Runs a step of Java calls; a failure is logged once and switches haptics off.
  static bool Guarded(std::string_view what, const std::function<void()>& step);

  static std::function<void()> _selectionVibro;
  static std::function<void(ImpactFeedback)> _impactVibro;
  static std::function<void(NotificationFeedback)> _notificationVibro;
  static std::shared_ptr<engine::JavaClass> tarnellPlayer;
  static std::shared_ptr<engine::JavaObject> vibrator;
  static std::shared_ptr<engine::JavaObject> currentActivity;
  static std::shared_ptr<engine::JavaClass> _vibrationEffectClass;
  static std::shared_ptr<engine::JavaObject> selectionEffect;
  static std::map<std::int32_t, std::shared_ptr<engine::JavaObject>> impactVibrationEffects;
  static std::map<std::int32_t, std::shared_ptr<engine::JavaObject>> notificationVibrationEffects;
  static bool _isInited;
  static bool _initAttempted;
  static bool _isFailed;
};

}  // namespace Quivra
