#pragma once
// Frame-stepped routines: coroutines owned by a component and resumed by the frame loop. A routine
// body awaits one of the waits below (`co_await WaitForSeconds{0.25f};`); any wait lasts at least
// until the next frame's routine phase, except WaitForEndOfFrame, which resumes in the end-of-frame
// phase of the frame it was awaited in. Routines are started with Component::StartRoutine; the first
// step runs at once. A routine stops (its frame is destroyed, its locals unwound, no further step)
// when its owner is disabled or destroyed, when stopped by handle, or when a step throws (logged).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

// Every wait (and every awaiter in the engine) has a user-provided constructor. That keeps them from
// being aggregates: the compiler we build with destroys a brace-initialised aggregate that is the
// operand of co_await twice, which would free a wait's condition twice.
struct WaitForNextFrame {
  WaitForNextFrame() {}
};
struct WaitForFrames {
  explicit WaitForFrames(int n = 1) : frames(n) {}
  int frames;
};
// Scaled game time.
struct WaitForSeconds {
  explicit WaitForSeconds(float s = 0.0f) : seconds(s) {}
  float seconds;
};
// Unscaled real time.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s = 0.0f) : seconds(s) {}
  float seconds;
};
struct WaitForEndOfFrame {
  WaitForEndOfFrame() {}
};
// Resumes at the first routine phase in which the condition holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

namespace detail {
struct RoutineState;
}

// Refers to a started routine; says whether it still runs. Awaiting it from another routine waits
// until it has finished.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const RoutineHandle& o) const { return !state_.owner_before(o.state_) && !o.state_.owner_before(state_); }
  const std::weak_ptr<detail::RoutineState>& State() const { return state_; }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

using RoutineWait = std::variant<WaitForNextFrame, WaitForFrames, WaitForSeconds, WaitForSecondsRealtime,
                                 WaitForEndOfFrame, WaitUntil, WaitWhile, RoutineHandle>;

// The coroutine type of a routine body. Move-only; owns its frame until started.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <class W>
    std::suspend_always await_transform(W w) {
      wait = RoutineWait(std::move(w));
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
