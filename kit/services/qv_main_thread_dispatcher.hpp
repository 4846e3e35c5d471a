#pragma once
// Runs work on the main thread for the kit. Other threads (native callbacks) post actions; the
// dispatcher runs them in order once per frame, in its Update on the main thread, each inside its
// own failure boundary. A Send from another thread blocks until the main thread has run the call and
// returns its result or rethrows its failure. The dispatcher lives on the object
// "[YorvoKitMainThreadDispatcher]", kept across scenes, made before the first scene loads or on
// first use from the main thread.
//
// The queue and its lock are static, not members, so a native thread never touches a component
// that may already be gone: when the dispatcher is destroyed or the application quits, waiting
// Sends are released at once with an error, later Sends fail, and later posts are dropped. A Send
// also waits no longer than a bound that normal play never reaches. This lock is the only one the
// kit shares across threads.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/core/component.hpp"

namespace engine {
class World;
}

namespace YorvoKitInternal {

// Why a Send came back without a result: no dispatcher, the dispatcher stopped, or the bound passed.
class QVDispatcherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// The rendezvous of one Send: the waiting thread and the main thread meet here.
struct SendWait {
  std::mutex mutex;
  std::condition_variable done;
  // Who has the job is decided once, under the mutex: the main thread claims it (started) before it
  // runs the call, or the caller abandons it when its wait runs out. A started call is always waited
  // for; an abandoned one never starts.
  bool finished = false;
  bool started = false;
  bool abandoned = false;
  std::exception_ptr error;
};
}  // namespace detail

class QVMainThreadDispatcher final : public engine::Component {
 public:
  using Action = std::function<void()>;

  static constexpr const char* kObjectName = "[YorvoKitMainThreadDispatcher]";
  static constexpr const char* kTag = "[QVMainThreadDispatcher]";
  // How long a Send waits at most: far longer than any frame of normal play.
  static constexpr std::chrono::milliseconds kDefaultSendTimeout{10000};

  // Main thread: the live dispatcher, made on a kept object when there is none. nullptr when no
  // world runs.
  static QVMainThreadDispatcher* Instance();
  // The start-up hook (before the first scene loads): makes the dispatcher. A failure writes the
  // engine error "[QVMainThreadDispatcher] RuntimeInitialize error: ...".
  static void RuntimeInitialize();
  static void InstallStartupHook(engine::World& world);

  // Any thread.
  static bool IsMainThread();
  static bool Exists();
  // Nothing for no action; on the main thread runs it at once, otherwise queues it for the next drain.
  static void Post(Action action);
  // On the main thread calls at once; from another thread waits for the main thread (see above).
  template <class R>
  static R Send(std::function<R()> function);

  // Actions and Sends waiting for the next drain. Any thread.
  static int QueuedCount();

  static void SetSendTimeout(std::chrono::milliseconds timeout);
  // Drops the queue and every record of a dispatcher (tests).
  static void ResetForTests();

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  static void SendAndWait(Action call, const std::shared_ptr<detail::SendWait>& wait);
  void Drain();
};

template <class R>
R QVMainThreadDispatcher::Send(std::function<R()> function) {
  if (!function) throw std::invalid_argument(std::string(kTag) + " Send called without a function");
  if (IsMainThread()) return function();
  auto wait = std::make_shared<detail::SendWait>();
  if constexpr (std::is_void_v<R>) {
    SendAndWait(std::move(function), wait);
  } else {
    auto result = std::make_shared<std::optional<R>>();
    SendAndWait([function = std::move(function), result] { result->emplace(function()); }, wait);
    return std::move(**result);
  }
}

}  // namespace YorvoKitInternal
