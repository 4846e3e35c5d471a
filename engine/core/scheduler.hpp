#pragma once
// Runs the routines of components and the waits of tasks for one world. The frame loop calls
// RunRoutines after Update and RunEndOfFrame after the tweens; Compact at the end of the frame.
// Main thread only. On destruction it stops every routine and destroys every task frame that runs by
// itself; tasks still owned by a Task object are left for their owners.

#include <coroutine>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/cancellation.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/task.hpp"
#include "engine/core/time_state.hpp"
#include "engine/core/wait_condition.hpp"

namespace engine {

class Component;

namespace detail {
struct RoutineState {
  Routine::Handle frame;
  Handle<Component> owner;
  Component* ownerRaw = nullptr;
  WaitCondition wait;
  std::weak_ptr<RoutineState> awaited;  // a routine this one waits for
  bool running = false;
  bool done = false;
};

struct TaskWait {
  std::coroutine_handle<> frame;
  std::shared_ptr<bool> alive;
  WaitCondition wait;
  CancellationToken token;
  bool* canceled = nullptr;
};
}  // namespace detail

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The scheduler of the current world, or nullptr.
  static Scheduler* Current();
  static void SetCurrent(Scheduler* scheduler);

  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines(Component* owner);

  void AddTaskWait(detail::TaskWait wait);
  void RegisterTask(detail::TaskPromiseBase* promise) { tasks_.insert(promise); }
  void UnregisterTask(detail::TaskPromiseBase* promise) { tasks_.erase(promise); }

  // Routine phase: resumes the routines and tasks whose waits are over.
  void RunRoutines();
  // End-of-frame phase: resumes what waits for the end of the frame.
  void RunEndOfFrame();
  // Drops finished entries (end of frame).
  void Compact();

  int RunningRoutineCount() const;
  int WaitingTaskCount() const { return static_cast<int>(taskWaits_.size()); }
  int LiveTaskCount() const { return static_cast<int>(tasks_.size()); }
  const TimeState& Time() const { return time_; }

 private:
  void Step(const std::shared_ptr<detail::RoutineState>& state);
  void Finish(detail::RoutineState& state);
  void ResumeWaits(bool endOfFrame);

  const TimeState& time_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  std::vector<detail::TaskWait> taskWaits_;
  std::unordered_set<detail::TaskPromiseBase*> tasks_;
  bool shuttingDown_ = false;
};

}  // namespace engine
