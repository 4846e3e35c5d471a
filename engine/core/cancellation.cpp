/*
 * One shared, mutex-guarded state links a source, its tokens and their registrations. Register
 * stores a callback there, and the returned registration refers to the state only weakly. Cancel
 * sets the flag, takes the whole list and runs it with the mutex released.
 */
#include "engine/core/cancellation.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"

namespace engine {

bool CancellationToken::IsCancellationRequested() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->cancelled;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  {
    std::unique_lock lock(state_->mutex);
    // Checking and storing under one lock means a concurrent Cancel either takes this callback or
    // is already visible here, so none is lost.
    if (!state_->cancelled) {
      std::uint64_t id = state_->nextId++;
      state_->callbacks.emplace_back(id, std::move(callback));
      return CancellationRegistration(state_, id);
    }
  }
  Guard("Exception in cancellation callback", callback);
  return {};
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& o) noexcept {
  if (this != &o) {
    Dispose();
    state_ = std::move(o.state_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  // Ids start at 1, so 0 marks an empty, moved-from or already disposed registration.
  if (id_ == 0) return;
  if (auto s = state_.lock()) {
    std::lock_guard lock(s->mutex);
    auto& cbs = s->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](auto& p) { return p.first == id_; }), cbs.end());
  }
  id_ = 0;
}

std::unique_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinked(std::vector<CancellationToken> tokens) {
  auto source = std::make_unique<CancellationTokenSource>();
  // Held weakly so that callbacks stored in the parent tokens do not keep the linked state alive.
  std::weak_ptr<detail::CancellationState> weak = source->state_;
  for (auto& t : tokens) {
    source->links_.push_back(t.Register([weak] {
      if (auto s = weak.lock()) {
        CancellationTokenSource proxy;
        proxy.state_ = s;
        proxy.Cancel();
      }
    }));
  }
  return source;
}

bool CancellationTokenSource::IsCancellationRequested() const {
  std::lock_guard lock(state_->mutex);
  return state_->cancelled;
}

void CancellationTokenSource::Cancel() {
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->cancelled) return;
    state_->cancelled = true;
    // Swapping empties the shared list, and running the callbacks unlocked lets them register or
    // dispose without deadlocking on this mutex.
    callbacks.swap(state_->callbacks);
  }
  for (auto& [id, cb] : callbacks) Guard("Exception in cancellation callback", cb);
}

}  // namespace engine
