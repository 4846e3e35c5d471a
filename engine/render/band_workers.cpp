/*
 * Shares numbered jobs between the caller and a fixed set of threads. Run publishes the job under
 * the mutex, raises run_ and wakes the pool; then all of them draw indices from next_ until none
 * are left. The last pool thread to finish wakes the caller.
 */
#include "engine/render/band_workers.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"

namespace engine {

BandWorkers::BandWorkers(int threads) {
  // Counts from 1 because the caller is thread 0: threads = 4 starts three.
  for (int t = 1; t < threads; ++t) threads_.emplace_back([this, t] { Loop(t); });
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int BandWorkers::DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
  return static_cast<int>(std::clamp(cores, 1u, 4u));
}

void BandWorkers::Run(int count, const std::function<void(int, int)>& job) {
  if (count <= 0) return;
  if (threads_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) Guard("Exception in a band job", [&] { job(i, 0); });
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    busy_ = static_cast<int>(threads_.size());
    ++run_;
  }
  wake_.notify_all();
  Drain(0);
  std::unique_lock<std::mutex> lock(mutex_);
  // Every pool thread must be out of Drain before Run returns, since job_ points at the caller's
  // function.
  done_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void BandWorkers::Loop(int thread) {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing run numbers ignores spurious wake-ups and still catches a run announced before
      // this thread began to wait.
      wake_.wait(lock, [&] { return stopping_ || run_ != seen; });
      if (stopping_) return;
      seen = run_;
    }
    Drain(thread);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) done_.notify_one();
  }
}

void BandWorkers::Drain(int thread) {
  // job_ and count_ were set under the lock that this thread took before it got here.
  const std::function<void(int, int)>& job = *job_;
  // Relaxed order is enough: the counter only has to give each index out once, and the mutex
  // publishes the rest.
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_; i = next_.fetch_add(1, std::memory_order_relaxed)) {
    Guard("Exception in a band job", [&] { job(i, thread); });
  }
}

}  // namespace engine
