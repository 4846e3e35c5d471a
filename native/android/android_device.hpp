#pragma once
// The simulated Android device behind the Java bridge, for haptics: the engine's player class with
// its current activity, the activity's vibrator service, "android.os.VibrationEffect" and the build
// version's "SDK_INT". The API level, the presence of the vibrator service, the vibrator itself and
// its amplitude control are settable while it runs, a method can be made to fail as Java would
// (a refused permission, a missing class), and every vibration asked of the vibrator is recorded.
//
// The classes are registered on the bridge for the device's lifetime; one device at a time. The
// Java objects it hands out may be called from any thread (they lock the device).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/java_bridge.hpp"
#include "engine/bridge/java_object.hpp"

namespace native {

class AndroidDevice {
 public:
  // The player class whose static "currentActivity" is the activity.
  static constexpr const char* kPlayerClass = "com.tarnell.player.TarnellPlayer";

  struct Options {
    int apiLevel = 30;
    bool vibratorService = true;  // the activity answers "getSystemService"("vibrator")
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
  };

  // One effect made by "android.os.VibrationEffect".
  struct Effect {
    enum class Kind { OneShot, Waveform };
    Kind kind = Kind::OneShot;
    std::vector<std::int64_t> timings;     // one entry for a one-shot: its duration
    std::vector<std::int32_t> amplitudes;  // one entry for a one-shot
    std::int32_t repeat = -1;
  };

  // One request to the vibrator's "vibrate".
  struct Vibration {
    enum class Kind { Duration, Pattern, Effect };
    Kind kind = Kind::Duration;
    std::vector<std::int64_t> timings;  // the duration, the pattern, or the effect's timings
    std::vector<std::int32_t> amplitudes;  // the effect's amplitudes (empty for the legacy forms)
    std::int32_t repeat = -1;
    // The effect object passed (identity), for Effect.
    const engine::JavaObject* effect = nullptr;
  };

  AndroidDevice();
  explicit AndroidDevice(Options options);
  ~AndroidDevice();
  AndroidDevice(const AndroidDevice&) = delete;
  AndroidDevice& operator=(const AndroidDevice&) = delete;

  void SetApiLevel(int level);
  void SetVibratorService(bool present);
  void SetHasVibrator(bool present);
  void SetHasAmplitudeControl(bool present);
  // Every later call of `method` (a method of the vibrator, the activity or the effect class) throws
  // the Java exception `javaClass`; an empty method stops the failures.
  void FailCalls(const std::string& method, const std::string& javaClass = "java.lang.SecurityException");

  std::vector<Vibration> Vibrations() const;
  std::vector<Effect> EffectsMade() const;
  void ClearRecords();

  // The device's settings and records, shared with the Java objects it hands out.
  class State;

 private:
  std::shared_ptr<State> state_;
  std::vector<std::unique_ptr<engine::ScopedJavaClass>> classes_;
};

}  // namespace native
