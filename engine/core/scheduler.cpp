/*
 * Resumes routines and suspended tasks when their waits are over, in a routine phase and an
 * end-of-frame phase. A routine is stepped until its next co_await, whose wait ToCondition turns
 * into a WaitCondition that the later passes test. Tasks suspend through SchedulerAwaiter, which
 * queues a TaskWait with the current scheduler for ResumeWaits to pick up. Finished routines are
 * only marked done during a pass and stay in the list until Compact, so the passes can walk it by
 * index while user code starts or stops routines.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/guard.hpp"

namespace engine {

namespace {
Scheduler* currentScheduler = nullptr;

// Turns relative waits into absolute targets: WaitForFrames{3} awaited in frame 10 targets frame
// 13, and WaitForSeconds{0.25f} at time 10.0 targets 10.25. Conditions are moved out of the
// promise, which gets a new wait at the next co_await.
WaitCondition ToCondition(RoutineWait& wait, const TimeState& t, std::weak_ptr<detail::RoutineState>& awaited) {
  WaitCondition c;
  c.yieldFrame = t.frameCount;
  awaited.reset();
  std::visit(
      [&](auto& w) {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, WaitForNextFrame>) {
          c.kind = WaitCondition::Kind::NextFrame;
        } else if constexpr (std::is_same_v<W, WaitForFrames>) {
          c.kind = WaitCondition::Kind::Frames;
          // Zero or negative counts become one frame, so the wait cannot end in the frame it
          // began.
          c.targetFrame = t.frameCount + std::max(1, w.frames);
        } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
          c.kind = WaitCondition::Kind::Seconds;
          c.targetTime = t.time + w.seconds;
        } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
          c.kind = WaitCondition::Kind::Realtime;
          c.targetTime = t.unscaledTime + w.seconds;
        } else if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
          c.kind = WaitCondition::Kind::EndOfFrame;
        } else if constexpr (std::is_same_v<W, WaitUntil>) {
          c.kind = WaitCondition::Kind::Until;
          c.condition = std::move(w.condition);
        } else if constexpr (std::is_same_v<W, WaitWhile>) {
          c.kind = WaitCondition::Kind::While;
          c.condition = std::move(w.condition);
        } else if constexpr (std::is_same_v<W, RoutineHandle>) {
          c.kind = WaitCondition::Kind::Until;
          awaited = w.State();
          auto weak = w.State();
          // The weak pointer keeps the awaited routine's state from being held alive by its
          // waiter. A state already dropped by Compact counts as finished.
          c.condition = [weak] {
            auto s = weak.lock();
            return !s || s->done;
          };
        }
      },
      wait);
  return c;
}
}  // namespace

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

Scheduler::Scheduler(const TimeState& time) : time_(time) {}

Scheduler::~Scheduler() {
  // Makes Finish leave the owners' routine counters alone from here on.
  shuttingDown_ = true;
  for (auto& r : routines_) {
    if (!r->done) Finish(*r);
  }
  routines_.clear();
  // The entries hold handles to task frames that are destroyed next.
  taskWaits_.clear();
  // Destroy the frames that run by themselves; destroying one may set free (detach) the tasks it was
  // awaiting, so repeat until none is left.
  for (;;) {
    // Destroying a frame unregisters its promise and so changes tasks_, which is why each round
    // searches afresh.
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [](auto* p) { return p->detached && !p->finished; });
    if (it == tasks_.end()) break;
    (*it)->DestroyFrame();
  }
  for (auto* p : tasks_) {
    p->orphaned = true;
    // These promises outlive the scheduler; with a null pointer their destructors do not try to
    // unregister from it.
    p->scheduler = nullptr;
  }
  tasks_.clear();
  if (currentScheduler == this) currentScheduler = nullptr;
}

Scheduler* Scheduler::Current() { return currentScheduler; }
void Scheduler::SetCurrent(Scheduler* scheduler) { currentScheduler = scheduler; }

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto state = std::make_shared<detail::RoutineState>();
  state->frame = routine.Release();
  state->owner = Handle<Component>(owner);
  // A null owner is allowed: the routine then has no counter to keep and no liveness check in the
  // passes.
  state->ownerRaw = owner;
  if (owner) owner->routineCount_++;
  routines_.push_back(state);
  RoutineHandle handle{std::weak_ptr<detail::RoutineState>(state)};
  // The first step runs inside this call, so the returned handle may already refer to a finished
  // routine.
  Step(state);
  return handle;
}

void Scheduler::Step(const std::shared_ptr<detail::RoutineState>& state) {
  if (state->done) return;
  // While this is set, Finish only marks the routine done. A body that stops itself would
  // otherwise destroy the frame it is executing in.
  state->running = true;
  bool ok = Guard("Exception in routine", [&] { state->frame.resume(); });
  state->running = false;
  if (state->done) {
    // Stopped while it ran: its frame could not be destroyed then.
    if (state->frame) {
      state->frame.destroy();
      state->frame = {};
    }
    return;
  }
  auto& promise = state->frame.promise();
  if (!ok || promise.error || state->frame.done()) {
    // An exception leaving the body is stored by unhandled_exception and does not come out of
    // resume, so it is logged here.
    if (promise.error) LogException("Exception in routine", promise.error);
    Finish(*state);
    return;
  }
  state->wait = ToCondition(promise.wait, time_, state->awaited);
}

void Scheduler::Finish(detail::RoutineState& state) {
  if (state.done) return;
  // Set before the frame is destroyed, because destructors of the routine's locals may stop the
  // same routine again; that call then returns at once.
  state.done = true;
  // A routine never outlives its owner's memory: every routine of a component is stopped when the
  // component stops being live, which always comes before it is freed.
  if (state.ownerRaw && !shuttingDown_) state.ownerRaw->routineCount_--;
  if (!state.running && state.frame) {
    state.frame.destroy();
    state.frame = {};
  }
}

void Scheduler::StopRoutine(const RoutineHandle& handle) {
  if (auto s = handle.State().lock()) Finish(*s);
}

void Scheduler::StopAllRoutines(Component* owner) {
  // The counter spares owners without routines the scan of the whole list.
  if (!owner || owner->routineCount_ == 0) return;
  for (auto& r : routines_) {
    if (!r->done && r->ownerRaw == owner) Finish(*r);
  }
  owner->routineCount_ = 0;
}

void Scheduler::AddTaskWait(detail::TaskWait wait) { taskWaits_.push_back(std::move(wait)); }

void Scheduler::RunRoutines() {
  // Routines started during the pass are appended past this count. They have had their first step
  // already and are first tested in a later pass.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the shared pointer, since a step that starts a routine can reallocate routines_.
    auto state = routines_[i];
    if (state->done) continue;
    if (state->ownerRaw && !state->owner.IsAlive()) {
      Finish(*state);
      continue;
    }
    if (state->wait.kind == WaitCondition::Kind::EndOfFrame) continue;
    if (state->wait.Ready(time_)) Step(state);
  }
  ResumeWaits(false);
}

void Scheduler::RunEndOfFrame() {
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto state = routines_[i];
    if (state->done || state->wait.kind != WaitCondition::Kind::EndOfFrame) continue;
    if (state->ownerRaw && !state->owner.IsAlive()) {
      Finish(*state);
      continue;
    }
    // Each entry is visited once per pass, so a routine that awaits the end of the frame again
    // here resumes in the next frame's phase.
    Step(state);
  }
  ResumeWaits(true);
}

// Sorts the waits in one sweep: due ones move to a local list, dead ones are dropped, and the rest
// close up towards the front. With A due, B waiting, C dead and D waiting, taskWaits_ ends as B, D
// and only A is resumed.
void Scheduler::ResumeWaits(bool endOfFrame) {
  // Take the due waits out first: a resumed task may add new waits while we go.
  std::vector<detail::TaskWait> due;
  auto keep = taskWaits_.begin();
  for (auto it = taskWaits_.begin(); it != taskWaits_.end(); ++it) {
    bool isEnd = it->wait.kind == WaitCondition::Kind::EndOfFrame;
    bool dead = it->alive && !*it->alive;
    // Cancellation ends a wait early but only in its own phase: a cancelled end-of-frame wait
    // still resumes in RunEndOfFrame.
    bool ready = !dead && (isEnd == endOfFrame) &&
                 (it->token.IsCancellationRequested() || it->wait.Ready(time_));
    if (dead) continue;
    if (ready) {
      due.push_back(std::move(*it));
    } else {
      if (keep != it) *keep = std::move(*it);
      ++keep;
    }
  }
  taskWaits_.erase(keep, taskWaits_.end());
  for (auto& w : due) {
    // Checked again because a task resumed earlier in this loop may have destroyed this one's
    // frame. The canceled flag lies in that frame too, so it must not be written before this test.
    if (w.alive && !*w.alive) continue;
    if (w.canceled && w.token.IsCancellationRequested()) *w.canceled = true;
    ResumeGuarded(w.frame);
  }
}

// Must not run during a pass, which relies on no entry being removed. Once a state is freed,
// handles to it report not running.
void Scheduler::Compact() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->done; }), routines_.end());
}

int Scheduler::RunningRoutineCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->done; }));
}

// ---- tasks ----

namespace detail {

bool IsCancellation(const std::exception_ptr& e) {
  if (!e) return false;
  try {
    // Rethrowing is how the type behind an exception_ptr is found out; null counts as no
    // cancellation.
    std::rethrow_exception(e);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

TaskPromiseBase::TaskPromiseBase() : scheduler(Scheduler::Current()) {
  if (scheduler) scheduler->RegisterTask(this);
}

TaskPromiseBase::~TaskPromiseBase() {
  *alive = false;
  if (scheduler) scheduler->UnregisterTask(this);
  // Reports an error nobody picked up. Cancellations are left out, as are tasks destroyed before
  // they finished.
  if (finished && error && !observed && !IsCancellation(error)) LogException("Unobserved exception in task", error);
}

// Returning true continues the task without suspending. A WaitUntil that already holds therefore
// costs no frame, unlike in a routine, where the condition is first tested in a later pass. A
// condition that throws also ends the wait.
bool SchedulerAwaiter::await_ready() {
  if (token.IsCancellationRequested()) {
    canceled = true;
    return true;
  }
  if (condition.kind == WaitCondition::Kind::Until || condition.kind == WaitCondition::Kind::While) {
    bool value = false;
    if (!Guard("Exception in wait condition", [&] { value = condition.condition(); })) return true;
    return condition.kind == WaitCondition::Kind::Until ? value : !value;
  }
  return false;
}

void SchedulerAwaiter::Suspend(std::coroutine_handle<> h, std::shared_ptr<bool> alive) {
  Scheduler* s = Scheduler::Current();
  if (!s) {
    // No frame loop to resume the task: it can never continue, so it ends as cancelled.
    Log::Error("A task awaited a frame wait with no world running; it is cancelled");
    // Must be set before resuming, as the task reads the outcome as soon as it continues.
    canceled = true;
    h.resume();
    return;
  }
  condition.yieldFrame = s->Time().frameCount;
  // The entry keeps a pointer into the awaiter, which lives in the suspended frame; the alive flag
  // tells ResumeWaits whether that frame still exists.
  s->AddTaskWait(TaskWait{h, std::move(alive), std::move(condition), std::move(token), &canceled});
}

}  // namespace detail

void ResumeGuarded(std::coroutine_handle<> h) {
  Guard("Exception in task continuation", [&] { h.resume(); });
}

namespace {
detail::SchedulerAwaiter Make(WaitCondition::Kind kind, CancellationToken token) {
  detail::SchedulerAwaiter a;
  a.condition.kind = kind;
  a.token = std::move(token);
  return a;
}
}  // namespace

detail::SchedulerAwaiter Tasks::NextFrame(CancellationToken token) { return Make(WaitCondition::Kind::NextFrame, std::move(token)); }

detail::SchedulerAwaiter Tasks::DelayFrame(int frames, CancellationToken token) {
  auto a = Make(WaitCondition::Kind::Frames, std::move(token));
  Scheduler* s = Scheduler::Current();
  // Counted from this call, not from the co_await: 3 frames asked for in frame 10 give 13, and 0
  // gives 11.
  a.condition.targetFrame = (s ? s->Time().frameCount : 0) + std::max(1, frames);
  return a;
}

detail::SchedulerAwaiter Tasks::Delay(int milliseconds, bool ignoreTimeScale, CancellationToken token) {
  auto a = Make(ignoreTimeScale ? WaitCondition::Kind::Realtime : WaitCondition::Kind::Seconds, std::move(token));
  Scheduler* s = Scheduler::Current();
  double now = s ? (ignoreTimeScale ? s->Time().unscaledTime : s->Time().time) : 0.0;
  // 1500 ms at time 2.0 gives 3.5; negative delays count as zero.
  a.condition.targetTime = now + std::max(0, milliseconds) / 1000.0;
  return a;
}

detail::SchedulerAwaiter Tasks::WaitUntil(std::function<bool()> condition, CancellationToken token) {
  auto a = Make(WaitCondition::Kind::Until, std::move(token));
  a.condition.condition = std::move(condition);
  return a;
}

detail::SchedulerAwaiter Tasks::WaitWhile(std::function<bool()> condition, CancellationToken token) {
  auto a = Make(WaitCondition::Kind::While, std::move(token));
  a.condition.condition = std::move(condition);
  return a;
}

// Awaits the tasks one after another and goes on after a failure, so all have ended before
// anything is rethrown. The error kept is the first in vector order, which need not be the
// earliest in time.
Task<void> Tasks::WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine
