#include "puzzle/util/resource_request_extensions.hpp"

#include "engine/core/task.hpp"

namespace Tools {

void ResourceRequestAwaiter::OnCompleted(std::function<void()> action) const {
  if (!action) return;
  if (IsCompleted()) {
    action();
    return;
  }
  request->Completed.Add([action = std::move(action)](engine::AsyncOperation*) { action(); });
}

void ResourceRequestAwaiter::await_suspend(std::coroutine_handle<> awaiting) const {
  // The waiting task resumes inside the engine's boundary, like any task continuation.
  OnCompleted([awaiting] { engine::ResumeGuarded(awaiting); });
}

}  // namespace Tools
