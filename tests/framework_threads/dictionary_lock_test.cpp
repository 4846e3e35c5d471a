/*
 * Checks that threads adding to one shared map run the factory once per key, and that a factory
 * may itself call back into that map.
 */
#include "framework/util/dictionary_extensions.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

using Quelvar::Core::Ui::DictionaryExtensions;
using Map = std::unordered_map<std::string, int>;

TEST(DictionaryExtensions, GetOrAddThreadSafeRunsTheFactoryOncePerKeyAcrossThreads) {
  Map m;
  // Atomic so that factory runs overlapping on different threads would still be counted exactly.
  std::atomic<int> factoryRuns{0};
  auto work = [&] {
    for (int i = 0; i < 200; ++i) {
      // Each thread passes over keys "0" to "19" ten times, so 600 calls compete for 20 entries.
      DictionaryExtensions::GetOrAddThreadSafe(m, std::to_string(i % 20), [&](const std::string& k) {
        ++factoryRuns;
        return static_cast<int>(k.size());
      });
    }
  };
  std::thread t1(work), t2(work), t3(work);
  t1.join();
  t2.join();
  t3.join();
  EXPECT_EQ(factoryRuns.load(), 20);
  EXPECT_EQ(m.size(), 20u);
  // The factory may use the same map through the same operation (the lock is re-entrant).
  int nested = DictionaryExtensions::GetOrAddThreadSafe(m, std::string("outer"), [&](const std::string&) {
    // The inner call yields 4 while the outer factory is still running, so the outer value is 4 +
    // 1 = 5.
    return DictionaryExtensions::GetOrAddThreadSafe(m, std::string("inner"), [](const std::string&) { return 4; }) + 1;
  });
  EXPECT_EQ(nested, 5);
}

}  // namespace
