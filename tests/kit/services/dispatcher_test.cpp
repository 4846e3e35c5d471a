// The kit's main-thread dispatcher on real threads: posts from other threads run on the next drain in
// order, posts on the main thread run at once, a failing action does not stop the next, Send returns
// the main thread's result or its failure, and a Send never waits for ever.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/services/qv_thread_service.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using YorvoKitInternal::QVDispatcherError;
using YorvoKitInternal::QVMainThreadDispatcher;
using YorvoKitInternal::QVThreadService;

namespace {

class Dispatcher : public kittest::KitFixture {
 public:
  void SetUp() override { dispatcher_ = QVMainThreadDispatcher::Instance(); }

  // Steps frames until the queue holds `n` entries (a worker has reached its Send).
  void WaitQueued(int n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (QVMainThreadDispatcher::QueuedCount() < n && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_EQ(QVMainThreadDispatcher::QueuedCount(), n);
  }

  QVMainThreadDispatcher* dispatcher_ = nullptr;
};

TEST_F(Dispatcher, LivesOnAKeptObjectAndIsMadeOnce) {
  ASSERT_NE(dispatcher_, nullptr);
  EXPECT_EQ(dispatcher_->Name(), "[YorvoKitMainThreadDispatcher]");
  EXPECT_EQ(dispatcher_->GetGameObject().GetScene(), &world_.Scenes().KeptScene());
  EXPECT_EQ(QVMainThreadDispatcher::Instance(), dispatcher_);
  EXPECT_TRUE(QVMainThreadDispatcher::IsMainThread());
}

TEST_F(Dispatcher, PostsFromAnotherThreadRunOnTheNextDrainInOrder) {
  std::vector<std::string> ran;
  std::vector<bool> onMain;
  std::thread worker([&] {
    for (const char* name : {"a", "b", "c"}) {
      QVMainThreadDispatcher::Post([&ran, &onMain, name] {
        ran.push_back(name);
        onMain.push_back(QVMainThreadDispatcher::IsMainThread());
      });
    }
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
  Step();
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(Dispatcher, APostOnTheMainThreadRunsAtOnce) {
  int ran = 0;
  QVMainThreadDispatcher::Post([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  QVMainThreadDispatcher::Post(nullptr);  // nothing for no action
  EXPECT_EQ(QVMainThreadDispatcher::QueuedCount(), 0);
}

TEST_F(Dispatcher, AFailingActionIsLoggedAndTheNextStillRuns) {
  bool next = false;
  std::thread worker([&] {
    QVMainThreadDispatcher::Post([] { throw std::runtime_error("boom"); });
    QVMainThreadDispatcher::Post([] { throw 7; });
    QVMainThreadDispatcher::Post([&] { next = true; });
  });
  worker.join();
  Step();
  EXPECT_TRUE(next);
  EXPECT_EQ(log_.Count("[QVMainThreadDispatcher] Action error: boom, stacktrace: n/a"), 1);
  EXPECT_EQ(log_.Count("[QVMainThreadDispatcher] Action error: unknown exception"), 1);
}

TEST_F(Dispatcher, SendReturnsTheMainThreadsValue) {
  int value = 0;
  bool ranOnMain = false;
  kittest::RunOnWorkerWhileStepping(
      this,
      [&] {
        value = QVMainThreadDispatcher::Send<int>([&] {
          ranOnMain = QVMainThreadDispatcher::IsMainThread();
          return 42;
        });
      },
      [&] { Step(); });
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(ranOnMain);
}

TEST_F(Dispatcher, SendRethrowsTheMainThreadsFailure) {
  std::string caught;
  kittest::RunOnWorkerWhileStepping(
      this,
      [&] {
        try {
          QVMainThreadDispatcher::Send<std::string>([]() -> std::string { throw std::invalid_argument("bad place"); });
        } catch (const std::invalid_argument& e) {
          caught = e.what();
        }
      },
      [&] { Step(); });
  EXPECT_EQ(caught, "bad place");
}

TEST_F(Dispatcher, SendOnTheMainThreadCallsAtOnce) {
  EXPECT_EQ(QVMainThreadDispatcher::Send<int>([] { return 5; }), 5);
}

TEST(DispatcherBeforeInit, SendFromAnotherThreadFailsWithTheMessage) {
  YorvoKitInternal::ResetKitStatics();
  std::string message;
  std::string threadText;
  std::thread worker([&] {
    std::ostringstream id;
    id << std::this_thread::get_id();
    threadText = id.str();
    try {
      QVMainThreadDispatcher::Send<int>([] { return 1; });
    } catch (const QVDispatcherError& e) {
      message = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(message, "[QVMainThreadDispatcher] Send called before dispatcher initialization. Current thread: " +
                         threadText);
}

// Every way the main thread may stop answering releases a waiting Send with an error; through the
// thread service the caller gets the default result and the error is reported.
struct StopCase {
  const char* name;
  std::function<void(Dispatcher&)> stop;
  const char* why;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }


class DispatcherStops : public Dispatcher, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DispatcherStops, ReleaseAWaitingSendWithTheDefaultAndTheError) {
  std::atomic<int> result{-1};
  std::atomic<bool> functionRan{false};
  std::thread worker([&] {
    result = QVThreadService::RunOnMainThreadWithResult<int>([&] {
      functionRan = true;
      return 42;
    });
  });
  GetParam().stop(*this);
  worker.join();
  Step(2);
  EXPECT_EQ(result.load(), 0);
  EXPECT_FALSE(functionRan.load());
  EXPECT_EQ(log_.Count("[QVThreadService][RunOnMainThreadWithResult] exception: [QVMainThreadDispatcher]"), 1);
  EXPECT_EQ(log_.Count(GetParam().why), 1);
}

const StopCase kStops[] = {
    {"DispatcherDestroyed",
     [](Dispatcher& d) {
       d.WaitQueued(1);
       d.world_.Destroy(&d.dispatcher_->GetGameObject());
       d.Step();
     },
     "the dispatcher was destroyed"},
    {"ApplicationQuits",
     [](Dispatcher& d) {
       d.WaitQueued(1);
       d.world_.SendQuit();
     },
     "the application is quitting"},
    {"NoAnswerWithinTheBound",
     [](Dispatcher&) {
       // A main thread that never drains: the bound (here none at all) ends the wait.
       QVMainThreadDispatcher::SetSendTimeout(std::chrono::milliseconds(0));
     },
     "without an answer from the main thread"},
};

INSTANTIATE_TEST_SUITE_P(Table, DispatcherStops, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatcher, AfterItStoppedSendsFailAtOnceAndPostsAreDropped) {
  world_.SendQuit();
  std::string message;
  bool posted = false;
  std::thread worker([&] {
    try {
      QVMainThreadDispatcher::Send<int>([] { return 1; });
    } catch (const QVDispatcherError& e) {
      message = e.what();
    }
    QVMainThreadDispatcher::Post([&] { posted = true; });
    QVMainThreadDispatcher::Post([&] { posted = true; });
  });
  worker.join();
  Step();
  EXPECT_NE(message.find("Send called after the dispatcher stopped"), std::string::npos) << message;
  EXPECT_FALSE(posted);
  EXPECT_EQ(log_.Count("the dispatcher has stopped; posted actions are dropped"), 1);
}

TEST_F(Dispatcher, ASendWhoseCallerGaveUpIsNotRunLater) {
  QVMainThreadDispatcher::SetSendTimeout(std::chrono::milliseconds(0));
  bool ran = false;
  std::thread worker([&] {
    try {
      QVMainThreadDispatcher::Send<int>([&] {
        ran = true;
        return 1;
      });
    } catch (const QVDispatcherError&) {
    }
  });
  worker.join();
  Step();
  EXPECT_FALSE(ran);
  EXPECT_EQ(log_.Count("a Send whose caller stopped waiting is not run"), 1);
}

// Many Sends race their time limit: each is either claimed by the main thread, and then waited for
// even past the limit (its call may use the caller's locals), or given up by the caller, and then
// it never starts. A quarter of the calls outlast the limit on purpose.
TEST_F(Dispatcher, ASendEitherRunsAndIsWaitedForOrNeverStarts) {
  QVMainThreadDispatcher::SetSendTimeout(std::chrono::milliseconds(5));
  constexpr int kSends = 200;
  std::atomic<bool> workerDone{false};
  std::atomic<int> ran{0}, returned{0}, gaveUp{0}, ranAfterCallerLeft{0};
  std::thread worker([&] {
    for (int i = 0; i < kSends; ++i) {
      std::atomic<bool> callerLeft{false};  // a local of the caller's frame, read by the call
      try {
        int answer = QVMainThreadDispatcher::Send<int>([&, i] {
          ran.fetch_add(1);
          const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(i % 4 == 0 ? 20 : 0);
          while (std::chrono::steady_clock::now() < until && !callerLeft.load()) std::this_thread::yield();
          if (callerLeft.load()) ranAfterCallerLeft.fetch_add(1);
          return i;
        });
        EXPECT_EQ(answer, i);
        returned.fetch_add(1);
      } catch (const QVDispatcherError&) {
        callerLeft = true;
        gaveUp.fetch_add(1);
      }
    }
    workerDone = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!workerDone.load() && std::chrono::steady_clock::now() < deadline) Step();
  worker.join();
  Step();
  EXPECT_EQ(ranAfterCallerLeft.load(), 0);
  EXPECT_EQ(ran.load(), returned.load()) << "a call ran for a caller that had given up";
  EXPECT_EQ(returned.load() + gaveUp.load(), kSends);
  EXPECT_GT(returned.load(), 0) << "no call was claimed: the race was not run";
}

}  // namespace
