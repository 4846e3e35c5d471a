#pragma once
// The simulated library's own thread: work scheduled for a frame of the game runs there once the
// frame loop has reached that frame. The main thread advances the frame count once per frame and
// waits (boundedly) until the work due by then has run, so callbacks land in a known frame while
// still arriving from a foreign thread, as the phone's library's do. Owned by the library.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace native {

class NativeThread {
 public:
  NativeThread();
  ~NativeThread();  // Stop()
  NativeThread(const NativeThread&) = delete;
  NativeThread& operator=(const NativeThread&) = delete;

  // Runs `work` on the native thread once `frames` more frames have begun (0: as soon as it can).
  void Schedule(int frames, std::function<void()> work);
  // Stops and joins the thread; work not yet run is dropped. Idempotent.
  void Stop();
  // Main thread, at the start of each frame: one frame on, then waits until the work due has run.
  void AdvanceFrame();
  // Waits until nothing due is pending or running; false when the bound passed first.
  bool WaitIdle(std::chrono::milliseconds bound = std::chrono::seconds(2));
  std::int64_t Frame() const;
  bool IsCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  bool HasDueLocked() const;
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable idle_;
  // (due frame, sequence) -> work: same-frame work runs in the order it was scheduled.
  std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> queue_;
  std::uint64_t sequence_ = 0;
  std::int64_t frame_ = 0;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace native
