/*
 * Completes an operation at most once, with the worker's answer or an abort, whichever comes
 * first.
 */
#include "engine/net/http_operation.hpp"

#include <utility>

#include "engine/net/http_worker.hpp"

namespace engine {

HttpOperation::HttpOperation(std::uint64_t id, std::string url, std::weak_ptr<HttpWorker> worker)
    : id_(id), url_(std::move(url)), worker_(std::move(worker)) {}

void HttpOperation::Abort() {
  if (done_) return;
  if (auto worker = worker_.lock()) worker->Abort(id_);
  HttpResponse aborted;
  aborted.url = url_;
  aborted.error = HttpError::Aborted;
  aborted.errorText = "Aborted";
  Complete(std::move(aborted));
}

void HttpOperation::Complete(HttpResponse response) {
  if (done_) return;
  // Set together with the response before handlers run, so one that calls Abort returns at once
  // and one that reads Response finds the answer.
  done_ = true;
  response_ = std::move(response);
  cancellation_.Dispose();
  Completed.Invoke(this);
  completion_.TrySetResult(response_);
}

}  // namespace engine
