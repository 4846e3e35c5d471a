#pragma once
// Asynchronous tasks whose continuations run on the frame loop. A task starts at once when called
// and runs synchronously up to its first real suspension (so it may finish synchronously); it then
// resumes only from the frame loop's routine phase on the main thread, never on another thread.
// Dropping an unfinished Task (or calling Forget) lets it run on by itself; a failure that nobody
// observed is written to the log, a cancellation is not.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/cancellation.hpp"
#include "engine/core/wait_condition.hpp"

namespace engine {

class Scheduler;

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

bool IsCancellation(const std::exception_ptr& e);

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool finished = false;
  bool detached = false;
  bool observed = false;
  bool orphaned = false;  // the scheduler shut down while the task waited: its owner destroys it
  Scheduler* scheduler = nullptr;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // false once the frame is destroyed

  TaskPromiseBase();
  ~TaskPromiseBase();
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
  TaskStatus Status() const {
    if (!finished) return TaskStatus::Pending;
    if (!error) return TaskStatus::Succeeded;
    return IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
  }
  // Called by the scheduler's shutdown: the frame is destroyed by whoever owns it.
  virtual void DestroyFrame() = 0;
};

template <class P>
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    P& p = h.promise();
    p.finished = true;
    if (p.continuation) return std::exchange(p.continuation, {});
    if (p.detached) h.destroy();
    return std::noop_coroutine();
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {

template <class T>
struct TaskPromise final : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  void DestroyFrame() override { std::coroutine_handle<TaskPromise>::from_promise(*this).destroy(); }
  T Take() {
    observed = true;
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

template <>
struct TaskPromise<void> final : TaskPromiseBase {
  Task<void> get_return_object();
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  void return_void() {}
  void DestroyFrame() override { std::coroutine_handle<TaskPromise>::from_promise(*this).destroy(); }
  void Take() {
    observed = true;
    if (error) std::rethrow_exception(error);
  }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool IsCompleted() const { return handle_ && handle_.promise().finished; }
  TaskStatus Status() const { return handle_ ? handle_.promise().Status() : TaskStatus::Pending; }
  // The result of a completed task; rethrows its failure.
  T GetResult() { return handle_.promise().Take(); }

  // Lets the task run on by itself; its failure, if any, goes to the log.
  void Forget() { Release(); }

  auto operator co_await() noexcept {
    struct Awaiter {
      explicit Awaiter(Handle handle) : h(handle) {}
      Handle h;
      bool await_ready() const noexcept { return !h || h.promise().finished; }
      void await_suspend(std::coroutine_handle<> awaiting) noexcept { h.promise().continuation = awaiting; }
      T await_resume() {
        if (!h) throw OperationCanceledException();
        return h.promise().Take();
      }
    };
    return Awaiter{handle_};
  }

 private:
  void Release() {
    if (!handle_) return;
    promise_type& p = handle_.promise();
    if (p.finished || p.orphaned) {
      // Done, or the scheduler that could resume it is gone: nothing will run it again.
      handle_.destroy();
    } else {
      p.detached = true;
      p.continuation = {};
    }
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

// Suspends a task on the scheduler until its condition holds or its token cancels.
struct SchedulerAwaiter {
  SchedulerAwaiter() {}  // not an aggregate: see the note on waits in routine.hpp
  WaitCondition condition;
  CancellationToken token;
  bool canceled = false;

  bool await_ready();
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    std::shared_ptr<bool> alive;
    if constexpr (std::is_base_of_v<TaskPromiseBase, P>) alive = h.promise().alive;
    Suspend(h, std::move(alive));
  }
  void Suspend(std::coroutine_handle<> h, std::shared_ptr<bool> alive);
  void await_resume() const {
    if (canceled) throw OperationCanceledException();
  }
};
}  // namespace detail

// Completes a task from outside (a callback, an animation's end). Resumes the waiting task inline,
// on the calling thread: call it on the main thread.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<State>()) {}

  Task<T> GetTask() const { return Await(state_); }
  bool IsCompleted() const { return state_->done; }

  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  bool TrySetResult(U v) {
    if (state_->done) return false;
    state_->value.emplace(std::move(v));
    return Finish();
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  bool TrySetResult() {
    if (state_->done) return false;
    return Finish();
  }
  bool TrySetException(std::exception_ptr e) {
    if (state_->done) return false;
    state_->error = std::move(e);
    return Finish();
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

 private:
  struct Empty {};
  using Stored = std::conditional_t<std::is_void_v<T>, Empty, T>;
  struct State {
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::pair<std::coroutine_handle<>, std::shared_ptr<bool>>> waiters;
  };
  struct Awaiter {
    explicit Awaiter(std::shared_ptr<State> state) : s(std::move(state)) {}
    std::shared_ptr<State> s;
    bool await_ready() const noexcept { return s->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      s->waiters.emplace_back(h, h.promise().alive);
    }
    T await_resume() {
      if (s->error) std::rethrow_exception(s->error);
      if constexpr (!std::is_void_v<T>) return *s->value;
    }
  };
  static Task<T> Await(std::shared_ptr<State> s) {
    if constexpr (std::is_void_v<T>) {
      co_await Awaiter(s);
    } else {
      co_return co_await Awaiter(s);
    }
  }
  bool Finish();

  std::shared_ptr<State> state_;
};

void ResumeGuarded(std::coroutine_handle<> h);

template <class T>
bool TaskCompletionSource<T>::Finish() {
  state_->done = true;
  auto waiters = std::move(state_->waiters);
  state_->waiters.clear();
  for (auto& [h, alive] : waiters) {
    if (*alive) ResumeGuarded(h);
  }
  return true;
}

// Awaitables and helpers for tasks.
struct Tasks {
  // Resumes in the next frame's routine phase.
  static detail::SchedulerAwaiter NextFrame(CancellationToken token = {});
  static detail::SchedulerAwaiter Yield(CancellationToken token = {}) { return NextFrame(std::move(token)); }
  static detail::SchedulerAwaiter DelayFrame(int frames, CancellationToken token = {});
  // Milliseconds of scaled time, or of real time when ignoreTimeScale.
  static detail::SchedulerAwaiter Delay(int milliseconds, bool ignoreTimeScale = false, CancellationToken token = {});
  // Completes at once when the condition already holds, else at the first frame in which it does.
  static detail::SchedulerAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {});
  static detail::SchedulerAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token = {});

  static Task<void> CompletedTask() { co_return; }
  template <class T>
  static Task<T> FromResult(T value) {
    co_return value;
  }
  static Task<void> FromException(std::exception_ptr e) {
    std::rethrow_exception(e);
    co_return;
  }
  static Task<void> FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceledException())); }
  // Completes when every task has; rethrows the first failure.
  static Task<void> WhenAll(std::vector<Task<void>> tasks);
};

}  // namespace engine
