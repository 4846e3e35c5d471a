/*
 * Runs queued work on one thread, ordered by due frame and then by sequence number. AdvanceFrame
 * moves the frame on, wakes Run and waits for it; one mutex guards the queue, the counters and the
 * flags.
 */
#include "native/native_thread.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"

namespace native {

NativeThread::NativeThread() : thread_([this] { Run(); }) {}

NativeThread::~NativeThread() { Stop(); }

void NativeThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  // A thread cannot join itself, so Stop called from scheduled work only sets the flag.
  if (thread_.joinable() && !IsCurrentThread()) thread_.join();
}

void NativeThread::Schedule(int frames, std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    // Negative delays count as 0. At frame 10, a delay of 3 gives key 13.
    queue_.emplace(std::make_pair(frame_ + std::max(0, frames), sequence_++), std::move(work));
  }
  work_.notify_one();
}

void NativeThread::AdvanceFrame() {
  bool due;
  {
    std::lock_guard lock(mutex_);
    ++frame_;
    // Work still running from an earlier frame is waited for too.
    due = running_ || HasDueLocked();
  }
  if (!due) return;
  work_.notify_one();
  if (!WaitIdle()) engine::Log::Warning("[YorvoKitBridge] the native thread is still busy; going on with the frame");
}

bool NativeThread::WaitIdle(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return stop_ || (!running_ && !HasDueLocked()); });
}

std::int64_t NativeThread::Frame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

bool NativeThread::HasDueLocked() const { return !queue_.empty() && queue_.begin()->first.first <= frame_; }

void NativeThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || HasDueLocked(); });
    if (stop_) break;
    auto node = queue_.extract(queue_.begin());
    running_ = true;
    lock.unlock();
    // Runs unlocked, so the work may itself call Schedule.
    engine::Guard("[YorvoKitBridge] native work failed", node.mapped());
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
  running_ = false;
  idle_.notify_all();
}

}  // namespace native
