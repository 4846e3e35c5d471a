/*
 * Hands requests to the worker thread and completes them on the main thread. Send files an
 * operation in pending_ under a new id and starts the request; the worker's sink puts the answer
 * in the mailbox, and Deliver, run by the Input phase hook, finds the operation by id and
 * completes it. The mailbox is shared by both threads under its mutex, while pending_ belongs to
 * the main thread.
 */
#include "engine/net/http_client.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/net/url.hpp"

namespace engine {

HttpClient::HttpClient(World& world, HttpWorkerSettings settings) : world_(world) {
  std::weak_ptr<Mailbox> mailbox = mailbox_;
  worker_ = std::make_shared<HttpWorker>(std::move(settings), [mailbox](std::uint64_t id, HttpResponse response) {
    auto box = mailbox.lock();
    if (!box) return;  // the client is gone: nobody waits for the answer
    {
      std::lock_guard lock(box->mutex);
      box->finished.emplace_back(id, std::move(response));
    }
    box->arrived.notify_all();
  });
  hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Deliver(); });
  world_.App().quittingEvent.Add(this, &HttpClient::OnQuitting);
}

HttpClient::~HttpClient() {
  // The hook and the handler both use this object, so they go before its members do.
  world_.RemovePhaseHook(hookId_);
  world_.App().quittingEvent.Remove(this, &HttpClient::OnQuitting);
  // Joins the worker; what still runs ends there as Aborted, and nobody is told on this thread.
  worker_.reset();
}

HttpClient& HttpClient::Of(World& world) {
  if (auto* client = world.FindService<HttpClient>()) return *client;
  return Install(world, {});
}

HttpClient& HttpClient::Install(World& world, HttpWorkerSettings settings) {
  // The completion handlers of the old requests run inside this call, before the new client
  // exists.
  if (auto* old = world.FindService<HttpClient>()) old->AbortAll();
  auto client = std::make_shared<HttpClient>(world, std::move(settings));
  HttpClient& ref = *client;
  world.SetService<HttpClient>(std::move(client));
  return ref;
}

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request, CancellationToken token) {
  std::uint64_t id = nextId_++;
  auto op = std::make_shared<HttpOperation>(id, request.url, worker_);
  if (!Url::IsHttp(request.url)) {
    std::string scheme = Url::Scheme(request.url);
    Log::Warning(scheme.empty() ? std::string("HTTP: refused an address without a scheme: only http and https are fetched")
                                : "HTTP: refused an address of the scheme \"" + scheme +
                                      "\": only http and https are fetched");
  }
  // Filed before RequestSent is raised, so a handler already finds the request counted. The event
  // comes before Start, which moves the request away.
  pending_.emplace(id, op);
  RequestSent.Invoke(request);
  worker_->Start(id, std::move(request));
  if (token.CanBeCanceled()) {
    // Registered after the start, so an abort never reaches the worker before its request does.
    // Cancelling may happen on any thread: it only tells the worker, which answers Aborted.
    std::weak_ptr<HttpWorker> worker = worker_;
    op->cancellation_ = token.Register([worker, id] {
      if (auto w = worker.lock()) w->Abort(id);
    });
  }
  return op;
}

Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, CancellationToken token) {
  std::shared_ptr<HttpOperation> op = Send(std::move(request), token);
  HttpResponse response = co_await op->AsTask();
  // Makes the task end cancelled where the awaited answer is merely an Aborted response.
  token.ThrowIfCancellationRequested();
  co_return response;
}

int HttpClient::PendingCount() const {
  // Aborted operations stay in the map until the worker answers, so its size would count too many.
  return static_cast<int>(std::count_if(pending_.begin(), pending_.end(), [](auto& p) { return !p.second->IsDone(); }));
}

void HttpClient::AbortAll() {
  // Handlers run by Abort may send again and change pending_, so the loop works on a copy, sorted
  // by id to complete in sending order.
  std::vector<std::shared_ptr<HttpOperation>> ops;
  for (auto& [id, op] : pending_) ops.push_back(op);
  std::sort(ops.begin(), ops.end(), [](auto& a, auto& b) { return a->id_ < b->id_; });
  worker_->AbortAll();
  for (auto& op : ops) op->Abort();
}

bool HttpClient::WaitForWorker(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mailbox_->mutex);
  return mailbox_->arrived.wait_for(lock, timeout, [&] { return !mailbox_->finished.empty(); });
}

void HttpClient::Deliver() {
  std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
  {
    std::lock_guard lock(mailbox_->mutex);
    // Emptied by a swap, so handlers run with the mutex free.
    finished.swap(mailbox_->finished);
  }
  for (auto& [id, response] : finished) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;
    // Taken out before completing, because a handler may change pending_; the local pointer keeps
    // the operation alive meanwhile.
    std::shared_ptr<HttpOperation> op = std::move(it->second);
    pending_.erase(it);
    op->Complete(std::move(response));  // no-op when it was aborted on this thread already
  }
}

void HttpClient::OnQuitting() {
  if (!pending_.empty()) Log::Info("HTTP: aborting " + std::to_string(pending_.size()) + " request(s) at quit");
  AbortAll();
}

}  // namespace engine
