#pragma once
// One HTTP request in flight as the main thread sees it: whether it is done, its answer, a completion
// event, an awaitable task, and abort. Made by HttpClient::Send and shared by the caller and the
// client; the client keeps it until it completes, so a request nobody holds still runs to its end.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/cancellation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/net/http_response.hpp"

namespace engine {

class HttpWorker;

class HttpOperation {
 public:
  HttpOperation(std::uint64_t id, std::string url, std::weak_ptr<HttpWorker> worker);
  HttpOperation(const HttpOperation&) = delete;
  HttpOperation& operator=(const HttpOperation&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // The answer once done; before that an empty response.
  const HttpResponse& Response() const { return response_; }

  // Raised once, on the main thread, when the request completes; handlers added later are not called
  // (test IsDone first).
  Event<HttpOperation*> Completed;
  // Completes with the answer when the request does (at once when it already has).
  Task<HttpResponse> AsTask() const { return completion_.GetTask(); }

  // Unless the request is done, it completes now as Aborted (its event and task run inside this
  // call) and the worker drops the transfer.
  void Abort();

 private:
  friend class HttpClient;
  void Complete(HttpResponse response);

  std::uint64_t id_;
  std::string url_;
  std::weak_ptr<HttpWorker> worker_;
  bool done_ = false;
  HttpResponse response_;
  TaskCompletionSource<HttpResponse> completion_;
  CancellationRegistration cancellation_;
};

}  // namespace engine
