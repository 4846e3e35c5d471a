#pragma once
// The network worker: one thread that runs the HTTP requests of one client through libcurl's multi
// interface, so the main thread never waits on the network. Requests and aborts are handed over under
// a lock and wake the thread at once. Every request handed over ends exactly once, on this thread:
// its own worker-side callback runs, then the owner's `Finished` sink. Owned by the HttpClient;
// destroying the worker aborts what still runs (those end as Aborted) and joins the thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/http_request.hpp"
#include "engine/net/http_response.hpp"

namespace engine {

struct HttpWorkerSettings {
  // Trusted certificate authorities (a PEM file) in place of the system's; empty: the system's.
  std::string caFile;
};

class HttpWorker {
 public:
  // Called on the worker thread for each request that ended. It must be thread-safe and quick.
  using Finished = std::function<void(std::uint64_t id, HttpResponse response)>;

  HttpWorker(HttpWorkerSettings settings, Finished finished);
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  // Any thread. `id` names the request for Abort and in the Finished sink; the caller keeps it unique.
  void Start(std::uint64_t id, HttpRequest request);
  // Any thread. Ends the request as Aborted if it still runs; nothing when it has ended.
  void Abort(std::uint64_t id);
  void AbortAll();

 private:
  struct Transfer;
  struct Inbox {
    std::vector<std::pair<std::uint64_t, HttpRequest>> started;
    std::vector<std::uint64_t> aborted;
    bool abortAll = false;
    bool stop = false;
  };

  void Run();
  void Wake();

  HttpWorkerSettings settings_;
  Finished finished_;
  std::mutex mutex_;
  Inbox inbox_;         // guarded by mutex_
  void* multi_ = nullptr;  // the CURLM handle: made before the thread starts, used only by it after
  std::thread thread_;
};

}  // namespace engine
