#include "kit/services/qv_main_thread_dispatcher.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <sstream>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "kit/util/qv_utils.hpp"

namespace YorvoKitInternal {

namespace {

struct Job {
  QVMainThreadDispatcher::Action run;
  std::shared_ptr<detail::SendWait> wait;  // set for Send
};

// Shared by every thread that posts and the main thread that drains; see the header.
struct Channel {
  std::mutex _lockObject;
  std::deque<Job> _executionQueue;
  std::vector<Job> _localExecutionList;  // main thread only: the batch being run
  bool attached = false;                 // a dispatcher exists
  bool stopping = false;                 // destroyed, or the application quits
  bool warnedDrop = false;
  std::vector<std::weak_ptr<detail::SendWait>> waiting;
  std::chrono::milliseconds timeout = QVMainThreadDispatcher::kDefaultSendTimeout;
};

Channel& TheChannel() {
  static Channel channel;
  return channel;
}

std::atomic<std::thread::id> mainThread{};
engine::Handle<QVMainThreadDispatcher> instance;  // main thread only

std::string ThreadText() {
  std::ostringstream out;
  out << std::this_thread::get_id();
  return out.str();
}

// An error made in place, with no copy of it left on this thread. A copied std::runtime_error shares
// its message buffer with the original, so make_exception_ptr would leave the main thread holding a
// share of a text that the waiting thread reads.
std::exception_ptr FreshError(const std::string& text) {
  try {
    throw QVDispatcherError(text);
  } catch (...) {
    return std::current_exception();
  }
}

void Finish(detail::SendWait& wait, std::exception_ptr error, bool unlessStarted = false) {
  {
    std::lock_guard lock(wait.mutex);
    if (wait.finished) return;
    // A call that is running (a stop from inside it) is finished by the drain when it returns.
    if (unlessStarted && wait.started) return;
    wait.error = std::move(error);
    wait.finished = true;
  }
  wait.done.notify_all();
}

// Releases every waiting Send with `why`; called with the channel lock held.
std::vector<std::shared_ptr<detail::SendWait>> TakeWaitersLocked(Channel& c) {
  std::vector<std::shared_ptr<detail::SendWait>> out;
  for (auto& w : c.waiting) {
    if (auto s = w.lock()) out.push_back(std::move(s));
  }
  c.waiting.clear();
  return out;
}

void Stop(bool dropQueue, const std::string& why) {
  Channel& c = TheChannel();
  std::vector<std::shared_ptr<detail::SendWait>> waiters;
  {
    std::lock_guard lock(c._lockObject);
    c.stopping = true;
    waiters = TakeWaitersLocked(c);
    if (dropQueue) {
      c.attached = false;
      c._executionQueue.clear();
    }
  }
  // Each waiter gets an exception of its own, moved in: the waiting thread is then its only owner, and
  // no exception object is shared between threads.
  for (auto& w : waiters) {
    Finish(*w, FreshError(std::string(QVMainThreadDispatcher::kTag) + " " + why), true);
  }
}

}  // namespace

QVMainThreadDispatcher* QVMainThreadDispatcher::Instance() {
  if (auto* live = instance.Get()) return live;
  engine::World* world = engine::World::TryCurrent();
  if (!world || !world->IsMainThread()) return nullptr;
  engine::GameObject* go = world->CreateGameObject(kObjectName, &world->Scenes().KeptScene());
  return go->AddComponent<QVMainThreadDispatcher>();
}

void QVMainThreadDispatcher::RuntimeInitialize() {
  try {
    Instance();
  } catch (const std::exception& e) {
    engine::Log::Error(fmt::format("{0} RuntimeInitialize error: {1}", kTag, e.what()));
  }
}

void QVMainThreadDispatcher::InstallStartupHook(engine::World& world) {
  world.Startup().Register(engine::StartupMoment::BeforeSceneLoad, "QVMainThreadDispatcher.RuntimeInitialize",
                           &QVMainThreadDispatcher::RuntimeInitialize);
}

bool QVMainThreadDispatcher::IsMainThread() { return mainThread.load() == std::this_thread::get_id(); }

bool QVMainThreadDispatcher::Exists() {
  Channel& c = TheChannel();
  std::lock_guard lock(c._lockObject);
  return c.attached && !c.stopping;
}

void QVMainThreadDispatcher::Post(Action action) {
  if (!action) return;
  if (IsMainThread()) {
    action();
    return;
  }
  Channel& c = TheChannel();
  std::lock_guard lock(c._lockObject);
  if (c.stopping) {
    if (!c.warnedDrop) {
      c.warnedDrop = true;
      engine::Log::Warning(std::string(kTag) + " the dispatcher has stopped; posted actions are dropped");
    }
    return;
  }
  c._executionQueue.push_back({std::move(action), nullptr});
}

void QVMainThreadDispatcher::SendAndWait(Action call, const std::shared_ptr<detail::SendWait>& wait) {
  Channel& c = TheChannel();
  std::chrono::milliseconds timeout;
  {
    std::lock_guard lock(c._lockObject);
    if (c.stopping) {
      throw QVDispatcherError(fmt::format("{0} Send called after the dispatcher stopped. Current thread: {1}", kTag,
                                          ThreadText()));
    }
    if (!c.attached) {
      throw QVDispatcherError(
          fmt::format("{0} Send called before dispatcher initialization. Current thread: {1}", kTag, ThreadText()));
    }
    c._executionQueue.push_back({std::move(call), wait});
    c.waiting.push_back(wait);
    timeout = c.timeout;
  }
  std::unique_lock lock(wait->mutex);
  if (!wait->done.wait_for(lock, timeout, [&] { return wait->finished; })) {
    if (wait->started) {
      // The main thread has the call: it may use this thread's locals, so wait for its end.
      wait->done.wait(lock, [&] { return wait->finished; });
    } else {
      wait->abandoned = true;
      throw QVDispatcherError(fmt::format("{0} Send gave up after {1} ms without an answer from the main thread. "
                                        "Current thread: {2}",
                                          kTag, timeout.count(), ThreadText()));
    }
  }
  // The failure leaves the shared wait record, so its last owner is this thread, which reads it:
  // otherwise the main thread could free it while this thread still reads it.
  if (std::exception_ptr error = std::exchange(wait->error, nullptr)) {
    lock.unlock();
    std::rethrow_exception(error);
  }
}

int QVMainThreadDispatcher::QueuedCount() {
  Channel& c = TheChannel();
  std::lock_guard lock(c._lockObject);
  return static_cast<int>(c._executionQueue.size());
}

void QVMainThreadDispatcher::SetSendTimeout(std::chrono::milliseconds timeout) {
  Channel& c = TheChannel();
  std::lock_guard lock(c._lockObject);
  c.timeout = timeout;
}

void QVMainThreadDispatcher::ResetForTests() {
  Channel& c = TheChannel();
  std::vector<std::shared_ptr<detail::SendWait>> waiters;
  {
    std::lock_guard lock(c._lockObject);
    waiters = TakeWaitersLocked(c);
    c._executionQueue.clear();
    c.attached = false;
    c.stopping = false;
    c.warnedDrop = false;
    c.timeout = kDefaultSendTimeout;
  }
  for (auto& w : waiters) Finish(*w, FreshError(std::string(kTag) + " reset"));
  instance.Reset();
  mainThread.store(std::thread::id());
}

void QVMainThreadDispatcher::Awake() {
  if (auto* live = instance.Get(); live && live != this) {
    engine::Log::Warning(std::string(kTag) + " a second dispatcher was made; it is removed");
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  instance = engine::Handle<QVMainThreadDispatcher>(this);
  mainThread.store(std::this_thread::get_id());
  GetWorld().DontDestroyOnLoad(&GetGameObject());
  Channel& c = TheChannel();
  std::lock_guard lock(c._lockObject);
  c.attached = true;
  c.stopping = false;
  c.warnedDrop = false;
}

void QVMainThreadDispatcher::Update() { Drain(); }

void QVMainThreadDispatcher::Drain() {
  Channel& c = TheChannel();
  {
    std::lock_guard lock(c._lockObject);
    if (c._executionQueue.empty()) return;
    c._localExecutionList.assign(std::make_move_iterator(c._executionQueue.begin()),
                                 std::make_move_iterator(c._executionQueue.end()));
    c._executionQueue.clear();
    // Forget Sends that are over.
    c.waiting.erase(std::remove_if(c.waiting.begin(), c.waiting.end(),
                                   [](const std::weak_ptr<detail::SendWait>& w) { return w.expired(); }),
                    c.waiting.end());
  }
  std::vector<Job> batch = std::move(c._localExecutionList);
  c._localExecutionList.clear();
  for (Job& job : batch) {
    if (job.wait) {
      {
        std::lock_guard lock(job.wait->mutex);
        if (job.wait->abandoned || job.wait->finished) {
          engine::Log::Warning(std::string(kTag) + " a Send whose caller stopped waiting is not run");
          continue;
        }
        job.wait->started = true;
      }
      std::exception_ptr error;
      try {
        job.run();
      } catch (...) {
        error = std::current_exception();
      }
      Finish(*job.wait, std::move(error));
      continue;
    }
    try {
      job.run();
    } catch (...) {
      engine::Log::Error(std::string(kTag) + " Action error: " + QVUtils::ExceptionMessage(std::current_exception()) +
                         ", stacktrace: " + QVUtils::StackTrace(std::current_exception()));
    }
  }
}

void QVMainThreadDispatcher::OnApplicationQuit() {
  if (instance.Get() != this) return;
  Stop(false, "the application is quitting; the Send was not run");
}

void QVMainThreadDispatcher::OnDestroy() {
  if (instance.Raw() != this) return;
  Stop(true, "the dispatcher was destroyed; the Send was not run");
  instance.Reset();
}

}  // namespace YorvoKitInternal
