#pragma once
// The engine's HTTP client, a world service (HttpClient::Of). Requests run on one network worker
// thread (libcurl's multi interface); their answers are handed back to the main thread, which
// completes each operation at the start of a frame (the Input phase), before any Update sees it.
// TLS peers are always verified; only http and https addresses are fetched. Requests still running
// when the application quits are aborted. Main thread only, except where a member says otherwise.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/cancellation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/net/http_operation.hpp"
#include "engine/net/http_request.hpp"
#include "engine/net/http_response.hpp"
#include "engine/net/http_worker.hpp"

namespace engine {

class World;

class HttpClient {
 public:
  HttpClient(World& world, HttpWorkerSettings settings = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client of the world, made with the default settings on first use.
  static HttpClient& Of(World& world);
  // Replaces the world's client with one of these settings (requests of the old one are aborted).
  static HttpClient& Install(World& world, HttpWorkerSettings settings);

  // Sends the request. An address that is not http or https is refused with a warning and completes
  // as UnsupportedUrl without being read. A cancelled `token` aborts the request; the operation then
  // completes as Aborted in a following frame.
  std::shared_ptr<HttpOperation> Send(HttpRequest request, CancellationToken token = {});
  // The same as a task: the answer, whatever its status or error; a cancelled `token` makes the task
  // end cancelled instead.
  Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token = {});

  // Raised in Send, on the main thread, with each request as it is handed to the worker: tests record
  // what crossed to the network (the address, the time-out, the limits) while it really is sent.
  Event<const HttpRequest&> RequestSent;

  // Aborts every request that has not completed (they complete now, as Aborted).
  void AbortAll();
  // Requests sent whose operation has not completed yet.
  int PendingCount() const;

  // Blocks until the worker has ended a request whose answer the main thread has not taken yet, or
  // until `timeout` passes; true in the first case. For tests and tools that step frames until an
  // answer is there without spinning; the game never calls it.
  bool WaitForWorker(std::chrono::milliseconds timeout);

 private:
  // What the worker hands back; shared with the worker's sink so it outlives either side.
  struct Mailbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
  };

  void Deliver();
  void OnQuitting();

  World& world_;
  std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
  std::shared_ptr<HttpWorker> worker_;
  // Sent and not yet answered by the worker (aborted ones included, until the worker confirms).
  std::unordered_map<std::uint64_t, std::shared_ptr<HttpOperation>> pending_;
  std::uint64_t nextId_ = 1;
  int hookId_ = 0;
};

}  // namespace engine
