// The log and cancellation are the engine's thread-safe pieces: native callbacks and HTTP workers log
// and cancel from their own threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/cancellation.hpp"
#include "engine/core/log.hpp"

namespace {

TEST(LogThreads, LinesFromManyThreadsAllArriveWhole) {
  engine::ScopedLogCapture capture;
  engine::Log::SetConsoleOutput(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) engine::Log::Info("thread " + std::to_string(t) + " line");
      engine::Log::SetEnabled(true);  // the switch is flipped from threads too
    });
  }
  for (auto& th : threads) th.join();
  engine::Log::SetConsoleOutput(true);
  EXPECT_EQ(capture.Count(" line"), 8 * 200);
  EXPECT_EQ(capture.Count("thread 3 line"), 200);
}

TEST(CancellationThreads, CancelFromAnotherThreadRunsEachCallbackOnce) {
  engine::CancellationTokenSource source;
  std::atomic<int> calls{0};
  std::vector<engine::CancellationRegistration> regs;
  for (int i = 0; i < 50; ++i) regs.push_back(source.Token().Register([&] { calls++; }));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&] { source.Cancel(); });
  for (auto& th : threads) th.join();
  EXPECT_EQ(calls.load(), 50);
  EXPECT_TRUE(source.Token().IsCancellationRequested());
}

}  // namespace
