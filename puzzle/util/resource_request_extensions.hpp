#pragma once
// Lets a resource load be awaited: GetAwaiter wraps the engine's asynchronous resource request in a
// ResourceRequestAwaiter, which a task can co_await (the result is the loaded asset, or none) or
// which runs a callback when the load completes. Main thread only.

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/assets/resource_request.hpp"

namespace Tools {

struct ResourceRequestAwaiter {
  std::shared_ptr<engine::ResourceRequest> request;

  // The request's done flag (an empty awaiter counts as done, with no asset).
  bool IsCompleted() const { return !request || request->IsDone(); }
  std::shared_ptr<engine::Asset> GetResult() const { return request ? request->asset() : nullptr; }
  // Runs `action` when the request completes; at once when it already has (the request's event is
  // raised only once, so a late subscriber would wait for ever).
  void OnCompleted(std::function<void()> action) const;
  ResourceRequestAwaiter GetAwaiter() const { return *this; }

  // The coroutine protocol, over the same three operations.
  bool await_ready() const { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> awaiting) const;
  std::shared_ptr<engine::Asset> await_resume() const { return GetResult(); }
};

class ResourceRequestExtensions {
 public:
  static ResourceRequestAwaiter GetAwaiter(std::shared_ptr<engine::ResourceRequest> request) {
    return ResourceRequestAwaiter{std::move(request)};
  }
};

}  // namespace Tools
