/*
 * Builds Java-like objects and classes over one shared State, so that code calling through the
 * bridge meets a configurable vibrator. A caller goes from the player class's activity to
 * getSystemService, then to the vibrator, and passes vibrate a duration, a pattern or an effect
 * from the effect class. The handlers lock State's mutex, apply any simulated failure first, then
 * check the API level and arguments, and record only what passes. Setters change the same State,
 * so objects already handed out follow a new setting on their next call.
 */
#include "native/android/android_device.hpp"

#include "engine/bridge/java_class_definition.hpp"
#include "engine/bridge/java_exception.hpp"

namespace native {

namespace {

constexpr const char* kVibrationEffect = "android.os.VibrationEffect";
constexpr const char* kBuildVersion = "android.os.Build$VERSION";

// Copies a Java array element by element, in order, so the record no longer depends on the
// caller's array. An empty array gives an empty vector.
std::vector<std::int64_t> LongArray(const engine::JavaValue& v) {
  std::vector<std::int64_t> out;
  for (const engine::JavaValue& e : v.As<engine::JavaArray>()) out.push_back(e.As<std::int64_t>());
  return out;
}

std::vector<std::int32_t> IntArray(const engine::JavaValue& v) {
  std::vector<std::int32_t> out;
  for (const engine::JavaValue& e : v.As<engine::JavaArray>()) out.push_back(e.As<std::int32_t>());
  return out;
}

// Marked noreturn so that callers can use it as a guard: the code after a failed check, such as
// the null effect in Vibrate, is not reached.
[[noreturn]] void Throw(const std::string& javaClass, const std::string& message) { throw engine::JavaException(javaClass, message); }

}  // namespace

// Held through shared_ptr by the device, by the vibrator and activity objects and by the class
// handlers, so an object that outlives the device still has valid state to lock. The members are
// public and unguarded: take the mutex before touching them.
class AndroidDevice::State {
 public:
  explicit State(Options o) : options(o) {}

  // Throws when `method` is set to fail. Call with the lock held.
  void CheckFailure(const std::string& method) const {
    // An empty failingMethod means no failure is set. The check does not lock, because std::mutex
    // is not recursive and the handlers already hold it; the exception releases their lock_guard
    // as it unwinds.
    if (!failingMethod.empty() && failingMethod == method) Throw(failingClass, "simulated failure of " + method);
  }

  mutable std::mutex mutex;
  Options options;
  // One failure at a time: a later FailCalls replaces both the method and the class thrown.
  std::string failingMethod;
  std::string failingClass;
  std::vector<Vibration> vibrations;
  std::vector<Effect> effects;
};

namespace {

// An effect object made by "android.os.VibrationEffect".
class EffectObject final : public engine::JavaObject {
 public:
  // Carries its own copy of the description, so vibrate can read timings and amplitudes from the
  // object alone, even after ClearRecords has emptied the list of effects.
  explicit EffectObject(AndroidDevice::Effect effect) : JavaObject(kVibrationEffect), effect_(std::move(effect)) {}
  const AndroidDevice::Effect& Description() const { return effect_; }

 private:
  AndroidDevice::Effect effect_;
};

// The handlers capture a bare this, which holds because they are stored in the object itself and
// the object is not copied after make_shared builds it.
class VibratorObject final : public engine::JavaObject {
 public:
  explicit VibratorObject(std::shared_ptr<AndroidDevice::State> state) : JavaObject("android.os.SystemVibrator"), state_(std::move(state)) {
    DefineMethod("hasVibrator", [this](const engine::JavaArgs&) -> engine::JavaValue {
      std::lock_guard lock(state_->mutex);
      state_->CheckFailure("hasVibrator");
      return state_->options.hasVibrator;
    });
    DefineMethod("hasAmplitudeControl", [this](const engine::JavaArgs&) -> engine::JavaValue {
      std::lock_guard lock(state_->mutex);
      state_->CheckFailure("hasAmplitudeControl");
      // The level is checked at each call, not at construction, so lowering it to 25 makes this
      // method disappear for a vibrator the caller already holds.
      if (state_->options.apiLevel < 26) Throw("java.lang.NoSuchMethodError", "android.os.Vibrator.hasAmplitudeControl needs API level 26");
      return state_->options.hasAmplitudeControl;
    });
    DefineMethod("vibrate", [this](const engine::JavaArgs& args) -> engine::JavaValue {
      Vibrate(args);
      return {};
    });
  }

 private:
  // Picks the overload from the number and kind of arguments, fills one Vibration and records it
  // at the very end. A throw on the way leaves the records untouched.
  void Vibrate(const engine::JavaArgs& args) {
    std::lock_guard lock(state_->mutex);
    state_->CheckFailure("vibrate");
    AndroidDevice::Vibration v;
    // The object form has to be tested before the plain one-argument form, which would otherwise
    // take the effect for a duration.
    if (args.Count() == 1 && args.At(0).GetKind() == engine::JavaValue::Kind::Object) {
      if (state_->options.apiLevel < 26) Throw("java.lang.NoSuchMethodError", "vibrate(VibrationEffect) needs API level 26");
      auto object = args.Get<std::shared_ptr<engine::JavaObject>>(0);
      // The cast accepts only objects made by this device's effect class code; a null or some
      // other Java object gives nullptr and ends as IllegalArgumentException.
      const auto* effect = dynamic_cast<const EffectObject*>(object.get());
      if (effect == nullptr) Throw("java.lang.IllegalArgumentException", "vibrate needs a VibrationEffect");
      v.kind = AndroidDevice::Vibration::Kind::Effect;
      // Timings, amplitudes and repeat are copied out of the effect, so the three request forms
      // can be compared through the same fields.
      v.timings = effect->Description().timings;
      v.amplitudes = effect->Description().amplitudes;
      v.repeat = effect->Description().repeat;
      v.effect = effect;
    } else if (args.Count() == 1) {
      v.kind = AndroidDevice::Vibration::Kind::Duration;
      v.timings = {args.Get<std::int64_t>(0)};
    } else if (args.Count() == 2) {
      v.kind = AndroidDevice::Vibration::Kind::Pattern;
      v.timings = LongArray(args.At(0));
      v.repeat = args.Get<std::int32_t>(1);
      // -1 means no repeat; otherwise the index must lie inside the pattern. With timings {0, 100,
      // 50}, repeat 2 is accepted and 3 throws; with an empty pattern only -1 passes. The cast to
      // a signed type keeps -1 from being compared as a huge unsigned number.
      if (v.repeat < -1 || v.repeat >= static_cast<std::int32_t>(v.timings.size())) {
        Throw("java.lang.ArrayIndexOutOfBoundsException", "repeat index outside the pattern");
      }
    } else {
      Throw("java.lang.NoSuchMethodError", "vibrate" + args.ToString());
    }
    // A device without a vibrator accepts the request and does nothing.
    if (state_->options.hasVibrator) state_->vibrations.push_back(std::move(v));
  }

  std::shared_ptr<AndroidDevice::State> state_;
};

// Hands out the same vibrator object at each request, so callers share one identity and one set of
// records.
class ActivityObject final : public engine::JavaObject {
 public:
  ActivityObject(std::shared_ptr<AndroidDevice::State> state, std::shared_ptr<engine::JavaObject> vibrator)
      : JavaObject("android.app.Activity"), state_(std::move(state)), vibrator_(std::move(vibrator)) {
    DefineMethod("getSystemService", [this](const engine::JavaArgs& args) -> engine::JavaValue {
      std::lock_guard lock(state_->mutex);
      state_->CheckFailure("getSystemService");
      // Any other service name, or a vibrator service switched off, gets the empty value instead
      // of an exception, so a caller has to test the answer.
      if (args.Get<std::string>(0) == "vibrator" && state_->options.vibratorService) return vibrator_;
      return {};
    });
  }

 private:
  std::shared_ptr<AndroidDevice::State> state_;
  std::shared_ptr<engine::JavaObject> vibrator_;
};

}  // namespace

// Creates the shared state first, then the objects that hold it, then the class definitions, and
// registers those last, once their members are all in place.
AndroidDevice::AndroidDevice(Options options) : state_(std::make_shared<State>(options)) {
  auto vibrator = std::make_shared<VibratorObject>(state_);
  auto activity = std::make_shared<ActivityObject>(state_, vibrator);
  // The handlers capture this local shared_ptr instead of the device's this, so they do not depend
  // on the device's address or lifetime.
  std::shared_ptr<State> state = state_;

  auto player = std::make_shared<engine::JavaClassDefinition>(kPlayerClass);
  player->StaticConstant("currentActivity", engine::JavaValue(std::shared_ptr<engine::JavaObject>(activity)));

  auto version = std::make_shared<engine::JavaClassDefinition>(kBuildVersion);
  // A getter and not a constant: it reads the level when called, so SetApiLevel shows through. It
  // makes no failure check, so FailCalls does not reach it.
  version->StaticField("SDK_INT", [state] {
    std::lock_guard lock(state->mutex);
    return engine::JavaValue(static_cast<std::int32_t>(state->options.apiLevel));
  });

  auto effects = std::make_shared<engine::JavaClassDefinition>(kVibrationEffect);
  effects->StaticMethod("createOneShot", [state](const engine::JavaArgs& args) -> engine::JavaValue {
    std::lock_guard lock(state->mutex);
    state->CheckFailure("createOneShot");
    // Below level 26 the class itself is missing on Android, hence NoClassDefFoundError with the
    // slashed name, where the vibrator's methods report NoSuchMethodError.
    if (state->options.apiLevel < 26) Throw("java.lang.NoClassDefFoundError", "android/os/VibrationEffect");
    Effect e;
    e.kind = Effect::Kind::OneShot;
    e.timings = {args.Get<std::int64_t>(0)};
    e.amplitudes = {args.Get<std::int32_t>(1)};
    if (e.timings[0] <= 0) Throw("java.lang.IllegalArgumentException", "Timing must be > 0.");
    // Accepts -1, the default amplitude, or 1 to 255. Zero is refused here, though createWaveform
    // allows it for a silent step.
    if (e.amplitudes[0] != -1 && (e.amplitudes[0] < 1 || e.amplitudes[0] > 255)) {
      Throw("java.lang.IllegalArgumentException", "Amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive");
    }
    // Recorded by copy before the move on the next line empties e; swapping the two would record
    // an effect without timings.
    state->effects.push_back(e);
    return std::shared_ptr<engine::JavaObject>(std::make_shared<EffectObject>(std::move(e)));
  });
  // Checks in order: failure, API level, equal lengths, each timing, each amplitude, repeat index.
  // The first violation decides the exception, and nothing is recorded then.
  effects->StaticMethod("createWaveform", [state](const engine::JavaArgs& args) -> engine::JavaValue {
    std::lock_guard lock(state->mutex);
    state->CheckFailure("createWaveform");
    if (state->options.apiLevel < 26) Throw("java.lang.NoClassDefFoundError", "android/os/VibrationEffect");
    Effect e;
    e.kind = Effect::Kind::Waveform;
    e.timings = LongArray(args.At(0));
    e.amplitudes = IntArray(args.At(1));
    e.repeat = args.Get<std::int32_t>(2);
    if (e.timings.size() != e.amplitudes.size()) Throw("java.lang.IllegalArgumentException", "timing and amplitude arrays must be of equal length");
    for (std::int64_t t : e.timings) {
      if (t < 0) Throw("java.lang.IllegalArgumentException", "timings must all be >= 0");
    }
    for (std::int32_t a : e.amplitudes) {
      if (a < -1 || a > 255) Throw("java.lang.IllegalArgumentException", "amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255");
    }
    // For timings {0, 200, 100} the repeat index may be -1, 0, 1 or 2. Both arrays have equal
    // length by now, so checking against the timings covers the amplitudes too.
    if (e.repeat < -1 || e.repeat >= static_cast<std::int32_t>(e.timings.size())) {
      Throw("java.lang.IllegalArgumentException", "repeat index outside the waveform");
    }
    state->effects.push_back(e);
    return std::shared_ptr<engine::JavaObject>(std::make_shared<EffectObject>(std::move(e)));
  });

  classes_.push_back(std::make_unique<engine::ScopedJavaClass>(player));
  classes_.push_back(std::make_unique<engine::ScopedJavaClass>(version));
  classes_.push_back(std::make_unique<engine::ScopedJavaClass>(effects));
}

AndroidDevice::AndroidDevice() : AndroidDevice(Options{}) {}

// Members are destroyed in reverse order of declaration, so the class registrations go before this
// device's hold on the state.
AndroidDevice::~AndroidDevice() = default;

void AndroidDevice::SetApiLevel(int level) {
  std::lock_guard lock(state_->mutex);
  state_->options.apiLevel = level;
}
void AndroidDevice::SetVibratorService(bool present) {
  std::lock_guard lock(state_->mutex);
  state_->options.vibratorService = present;
}
void AndroidDevice::SetHasVibrator(bool present) {
  std::lock_guard lock(state_->mutex);
  state_->options.hasVibrator = present;
}
void AndroidDevice::SetHasAmplitudeControl(bool present) {
  std::lock_guard lock(state_->mutex);
  state_->options.hasAmplitudeControl = present;
}
// Matches by exact method name, whichever object or class the method belongs to. An empty method
// switches failures off, since CheckFailure ignores it.
void AndroidDevice::FailCalls(const std::string& method, const std::string& javaClass) {
  std::lock_guard lock(state_->mutex);
  state_->failingMethod = method;
  state_->failingClass = javaClass;
}

// Returns a copy taken under the lock, so the caller can walk it while other threads go on
// vibrating.
std::vector<AndroidDevice::Vibration> AndroidDevice::Vibrations() const {
  std::lock_guard lock(state_->mutex);
  return state_->vibrations;
}
std::vector<AndroidDevice::Effect> AndroidDevice::EffectsMade() const {
  std::lock_guard lock(state_->mutex);
  return state_->effects;
}
// Empties the records only; settings and a failure set by FailCalls stay.
void AndroidDevice::ClearRecords() {
  std::lock_guard lock(state_->mutex);
  state_->vibrations.clear();
  state_->effects.clear();
}

}  // namespace native
