#pragma once
// A small pool of threads that share out numbered jobs (the render system's bands of rows): Run hands
// jobs 0..count-1 to the calling thread and the pool's threads, one at a time in increasing order,
// and returns when all are done. Owned by the render system; Run is called from one thread at a time
// (the main thread). Jobs must only touch what no other job touches, or only read.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandWorkers {
 public:
  // `threads` drawing threads in all, the caller of Run included (at least 1: no pool thread).
  explicit BandWorkers(int threads);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()) + 1; }
  // Calls job(index, thread) for every index in [0, count); `thread` is 0 for the caller and
  // 1..Threads()-1 for the pool's threads, so a job may use scratch memory of its thread. A job
  // that throws is logged; the others still run.
  void Run(int count, const std::function<void(int index, int thread)>& job);

  // One thread per processor core, at most 4.
  static int DefaultThreads();

 private:
  void Loop(int thread);
  void Drain(int thread);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int, int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;  // pool threads still in the current run
  std::uint64_t run_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
